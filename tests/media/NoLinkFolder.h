// A folder that behaves, for the object's life, as one on a file system
// without a no-overwrite rename (renameat2 with RENAME_NOREPLACE fails with
// EINVAL, as on some FUSE and network mounts) and, unless linkError is 0,
// without hard links (linkat fails with linkError). The test executable's
// own renameat2 and linkat stand in for the C library's, for the libraries
// it loads too (ZR_Ct); other folders are left as they are.
#pragma once

#include <string>

namespace mvtest {

class NoLinkFolder {
public:
    NoLinkFolder(const std::string& folder, int linkError);
    ~NoLinkFolder();
    NoLinkFolder(const NoLinkFolder&) = delete;
    NoLinkFolder& operator=(const NoLinkFolder&) = delete;
};

}  // namespace mvtest
