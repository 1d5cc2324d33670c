#pragma once
// The show's own messages in the user's language, through the C library's message catalogs
// (gettext), with no toolkit. English is the text in the code, byte for byte, and what is shown
// whenever the session's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) has no catalog or the
// catalogs are not found. The catalogs (po/*.po, compiled by the build) are looked for beside the
// program: <its folder>/locale in the build tree, <its folder>/../share/locale from bin/, and
// <its folder>/../../share/locale from libexec/sorvanta/.
namespace locale {

// Once at start-up, before any message: takes LC_MESSAGES from the session and finds the catalogs.
void UseSessionMessages();

// `english` in the session's language (UTF-8), or `english` itself. The result lives as long as
// the program.
const char* Tr(const char* english);

}  // namespace locale
