// File names as the host and its database write them (drive letters, backslashes, any case), and where they lead here.
#pragma once

#include <string>
#include <string_view>

namespace emissor::platform {

/// The folder of the running executable, with its trailing separator. Inside the plug-in this is the host's. A host
/// that is installed where nobody may write names another folder in the environment variable EMISSOR_HOST_FOLDER.
std::string ExecutableFolder();

/// The name that the operating system knows a path by. Either slash separates. "C:\" is the folder that the
/// environment variable EMISSOR_DRIVE_C names, by default "drive_c" beside the executable, and likewise for other
/// letters. Each name is looked up exactly, then without regard to case; one that does not exist stays as written.
std::string NativePath(std::string_view path);

/// The empty text stays empty, so that an unset folder never becomes the root of the disk.
std::string WithTrailingSeparator(std::string_view folder);
std::string JoinPath(std::string_view folder, std::string_view name);

/// What follows the last separator.
std::string FileName(std::string_view path);
/// What precedes the file name, with its trailing separator.
std::string FolderOf(std::string_view path);

} // namespace emissor::platform
