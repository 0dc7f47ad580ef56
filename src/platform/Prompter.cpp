/*
 * Keeps one process-wide prompter pointer, null until something is installed.
 */
#include "platform/Prompter.h"

namespace Platform {
namespace {
Prompter* installed = nullptr;
}

void InstallPrompter(Prompter* prompter) { installed = prompter; }
Prompter* CurrentPrompter() { return installed; }

}  // namespace Platform
