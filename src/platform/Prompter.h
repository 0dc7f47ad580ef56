#pragma once

#include <QString>

// The one port through which the core asks the user something or tells them something.
// Styles and answers use the message-box codes the program's texts are written against:
// buttons 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel;
// icons 16 critical, 32 question, 48 exclamation, 64 information; 256/512 pick the second/third
// button as default. Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
namespace Msg {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;

inline constexpr int ButtonsOf(int style) { return style & 0x0F; }
inline constexpr int IconOf(int style) { return style & 0x70; }
inline constexpr int DefaultButtonOf(int style) { return style & 0x300; }
}  // namespace Msg

namespace Platform {

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows a modal message and returns the answer code; 0 when it could not be shown.
  virtual int Show(const QString& text, int style, const QString& caption) = 0;
};

// The prompter is owned by whoever installs it (the application, or a test fixture) and must
// outlive its installation. With none installed, messages are dropped and 0 is answered.
void InstallPrompter(Prompter* prompter);
Prompter* CurrentPrompter();

}  // namespace Platform
