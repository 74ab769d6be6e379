// A temporary copy of the staged program folder (catalog files and theme)
// that the program folder points at while it lives, with the application's
// AppSettings holding the copied catalog. Plus catalog helpers and a way to
// answer the modal dialogs a window opens.
#pragma once

#include "AppSettings.h"
#include "FolderFault.h"
#include "TestSupport.h"

#include <wx/dialog.h>
#include <wx/xml/xml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stest {

class StagedCopy {
public:
    StagedCopy();
    ~StagedCopy();

    // False (and a test failure) when there is no staged folder to copy.
    bool ok() const { return m_ok; }
    wxString CatalogPath() const;
    AppSettings& Settings() { return m_settings; }
    std::string Root() const { return m_dir.path(); }

    // The catalog file as a document; null when it cannot be read.
    std::unique_ptr<wxXmlDocument> ReadCatalog() const;
    // Rewrites the catalog file through the one writer (not the document in memory).
    void WriteCatalog(const wxXmlDocument& document) const;
    std::string CatalogBytes() const;
    // The names in the catalog's folder (temporary files would show here).
    std::vector<wxString> FolderFiles() const;

private:
    mvtest::TempDir m_dir;
    std::unique_ptr<wxXmlDocument> m_catalog;
    AppSettings m_settings;
    bool m_ok = false;
};

// The serialized text of a document or a node.
wxString XmlText(const wxXmlDocument& document);
wxString XmlText(const wxXmlNode* node);
// The element children of a node, in order.
std::vector<wxXmlNode*> Elements(const wxXmlNode* parent);
// The first group with this "id"; null when none.
wxXmlNode* Group(const wxXmlDocument& document, const wxString& id);
// A copy of the document with every "isShow" attribute taken out.
wxString TextWithoutShow(const wxXmlDocument& document);

// A pointer click in the middle of the window.
void ClickCentre(wxWindow* window);

// The program folder of a copy made read-only, or its Plugin folder filled up.
class FolderFault : public mvtest::FolderFault {
public:
    FolderFault(const StagedCopy& copy, Kind kind)
        : mvtest::FolderFault(kind == READ_ONLY ? copy.Root() : copy.Root() + "/Plugin", kind)
    {
    }
};

// Limits the size of files this process writes, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace stest
