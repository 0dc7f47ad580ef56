#pragma once

#include <QString>

// Facts of this installation that are kept in its configuration folder.
namespace ModInstallation {

// The opaque text that identifies the installation to the maker's services
// (<p>/DB/Config/passport.txt, made once with a fresh random identity).
QString Passport();

// The address of the maker's contact page: the first line of <p>/DB/Config/contact.txt; "" when
// none is configured.
QString ContactPageUrl();

}  // namespace ModInstallation
