/*
 * Creates a uniquely named temporary directory, points XDG_RUNTIME_DIR at it, and on destruction
 * unsets the variable and deletes the tree.
 */
#include "ScratchRuntimeDirectory.h"

#include <cstdlib>
#include <stdexcept>

ScratchRuntimeDirectory::ScratchRuntimeDirectory()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zelvo-runtime-XXXXXX").string();
    // mkdtemp fills in the X's in place.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

ScratchRuntimeDirectory::~ScratchRuntimeDirectory()
{
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(path_);
}
