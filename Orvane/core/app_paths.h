// The program folder and every path inside it.
//
// The program folder holds the working folders ("project", "UserData",
// "Temp"), "setting.cfg" and the read-only resources ("language", "routes",
// "Fonts", "data"). Folder names are case-sensitive here, so their spelling
// lives only in this file, and every path into the program folder is built
// through these functions. A name that comes from a file, a disk or a
// controller becomes a path part only after its check: GUID texts must be
// canonical GUIDs, other names plain file names.
#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace orvane {

enum class AppDir { Project, UserData, Temp, Routes, Fonts, Language, Data };

// "project", "UserData", "Temp", "routes", "Fonts", "language", "data".
QString AppDirName(AppDir dir);

// The program folder, absolute, with a trailing '/':
//  - the folder named by the environment variable ORVANE_HOME when it is set
//    (created when missing; tests use a temporary folder);
//  - else the executable's folder, unless the program is an installed one
//    (IsInstalledProgram): a build tree, a portable folder;
//  - else $XDG_DATA_HOME/Orvane/ (~/.local/share/Orvane/), created and
//    given the installed resources that it lacks.
// Worked out on the first call and kept (worked out again only when
// ORVANE_HOME changes).
QString GetAppFolder();

// The folder of the running executable, absolute, with a trailing '/'
// (where the program's helper executables are).
QString ExecutableFolder();

// <prefix>/share/ for an executable in <prefix>/bin, with a trailing '/'
// (whether it exists or not).
QString InstalledShareFolder();

// The read-only resources of the installation, with a trailing '/':
// <prefix>/share/orvane/ when it lies beside the executable's folder
// <prefix>/bin (found relative to the executable, so a relocated prefix or a
// DESTDIR tree works too), else the executable's folder.
QString InstalledResourceFolder();

// True when the program's own files belong to an installation rather than to
// the program: the executable lies in <prefix>/bin with its resources in
// <prefix>/share/orvane (a package, "make install"), or the user cannot
// write the executable's folder. Such a program keeps its working files in
// the per-user folder and never replaces its own files; a package manager
// does that. Worked out once.
bool IsInstalledProgram();

// The folder of the programs' own executables ("orvane", the updater), with a
// trailing '/': the executable's folder for an installed program, else the
// program folder.
QString ProgramFilesFolder();

// The user's data folder, with a trailing '/': $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share/.
QString UserDataHome();

// Gives the program folder the installed resources that it lacks or has in
// an older state (CopyInstalledResources), unless it is the installation
// itself: a folder named by ORVANE_HOME starts as complete as the per-user
// folder. Run once at start-up.
void FillProgramFolder();

// Copies the resource folders ("language", "routes", "Fonts", "data") from
// installedFolder into programFolder, file by file, where the program
// folder's copy is missing or older; copies keep the installed file's time.
// Files of the program folder that the installation does not have are left
// alone.
void CopyInstalledResources(const QString& installedFolder, const QString& programFolder);

// A name that may be one part of a path: not empty, not "." or "..", no '/',
// '\', NUL or other control character, at most 255 bytes in UTF-8.
bool IsPlainFileName(QStringView name);

// Program folder + name of the folder + '/'.
QString AppDirPath(AppDir dir);

// The folder's path joined with each name in turn ({u"UserDefined",
// name + u".zx"}); empty when any name is not a plain file name.
QString AppFilePath(AppDir dir, std::initializer_list<QStringView> names);

// The folder's path + GUID text + extension ("UserData/<GUID>.rtf"); empty
// when the text is not a canonical GUID or the extension makes no plain name.
QString GuidFilePath(AppDir dir, QStringView guidText, QStringView extension);

// A path that is stored relative to the program folder, with '\' or '/'
// between its parts ("project\20240101120000.kxprj"); empty when it has no
// parts or a part is not a plain file name (so ".." cannot leave the folder).
QString AppRelativePath(QStringView relative);

}  // namespace orvane
