#pragma once

// The program speaks Chinese whatever language the desktop runs in: Qt's dates, numbers and
// calendars follow the Chinese (China) locale, and every dialog Qt shows (file, print, message
// boxes) is Qt's own, in Chinese, rather than the desktop's. Its date boxes take typed digits
// over the section the user points at (ModDateBoxes).
namespace ModProgramLocale {

// Called once at start-up, after the application object exists; calling it again changes nothing.
void Install();

}  // namespace ModProgramLocale
