#pragma once

#include <string>
#include <vector>

namespace orvinel {

// A server URI's password (in "user:password@" or "password=") never reaches
// a person: not in a name, not in the words of the PostgreSQL library, which
// quotes the whole URI or the bad part of it when it cannot read it.

// The URI as a person may see it: without a password.
std::string WithoutPassword(const std::string& uri);

// The passwords the URI holds, as written and percent-decoded.
std::vector<std::string> PasswordsOf(const std::string& uri);

// The text with the URI shown without its password and every password of
// the URI masked; the words of the library about that URI.
std::string WithoutSecrets(std::string text, const std::string& uri);

// The URI with its password shown as kPasswordMask, for a field a person
// edits; WithPasswordOf puts the password back where the mask still stands.
inline constexpr char kPasswordMask[] = "********";
std::string WithPasswordMasked(const std::string& uri);
std::string WithPasswordOf(const std::string& shown, const std::string& original);

}  // namespace orvinel
