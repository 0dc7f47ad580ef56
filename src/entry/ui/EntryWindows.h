#pragma once

// The windows of simple entry and of the two kinds of template, opened by name: simple entry
// (简易输入), the simple template list and editor (简易模板), the voucher template list, editor and
// the picker the voucher editor calls (凭证模板, Ctrl+O).
namespace ModEntryWindows {

void RegisterAll();

}  // namespace ModEntryWindows
