// Who is using the program: the sign-in (login window or the single-user
// profile), the new user's terms agreement, folder and profile, and the
// loading of a returning user's profile into the run-time state.
#pragma once

#include <QString>

namespace users {

// The sign-in of the interactive start: the login window and LoadProfile
// with several users, the ADMIN profile with one. Ends the program when the
// user leaves the login window.
void SignIn();

// Signs in the user chosen in the login window: a new user agrees to the
// terms, is added to the list of names and chooses how the figures are
// kept; a returning user's profile is read from the settings file.
void LoadProfile(const QString& strName, bool bNewUser);

// Creates the new user's folder below the program folder and writes the
// profile's first keys. The folder is never the empty workbook's (Admin), a
// drive's stand-in or another user's. False when the folder or a key could
// not be written, with what failed and where in *failure.
bool CreateProfile(const QString& strName, QString* failure = nullptr);

// The name of a user's folder before it is made unique: the name without
// ";", ":", ".", blanks and path separators, cut to 8 characters (as a
// reader counts them).
QString FolderName(const QString& strName);

// Longest name a user can sign in with.
constexpr int kMaxNameLength = 64;
// Why a new user's name cannot be kept in the settings file as typed (a
// sentence for the login window), or "" when it can. names is the current
// list of users, which the name must still fit into.
QString NameProblem(const QString& strName, const QString& names);

} // namespace users
