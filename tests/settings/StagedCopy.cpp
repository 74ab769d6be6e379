/*
 * Copies the staged Plugin and Themes folders into a temporary directory, points the application
 * root there, and loads the copied catalog into the settings the application reaches through its
 * client data. The destructor undoes both. The catalog helpers read and write the copy's file, so
 * a test sees what reached disk, not the document the settings hold. The free functions serialize
 * XML, list element children, find a group by its id attribute and strip isShow attributes for
 * comparisons. FileSizeLimit lowers the soft file-size limit for its lifetime and ignores SIGXFSZ,
 * so an oversized write fails instead of ending the process.
 */
#include "StagedCopy.h"

#include "AppUtil.h"
#include "CatalogWriter.h"
#include "FormatCatalog.h"
#include "ProfileTestEnv.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace stest {

StagedCopy::StagedCopy()
{
    // Image handlers are registered only when the PNG handler is missing, so a second fixture does
    // not add them again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    const std::string stage = mvtest::StageDir();
    // Both files are checked so that a partial stage fails here, with one message, rather than in
    // the test that reads them; m_ok then stays false.
    if (stage.empty() || !mvtest::FileExists(stage + "/Plugin/FormatList/format_catalog.bin") ||
        !mvtest::FileExists(stage + "/Themes/default.zip")) {
        ADD_FAILURE() << "no staged program folder in MV_STAGE_DIR";
        return;
    }
    const std::string root = m_dir.path();
    // The trailing slash on the destination makes cp place both folders side by side under the
    // temporary root.
    mvtest::Run({"cp", "-r", stage + "/Plugin", stage + "/Themes", root + "/"});
    // The application root points at the copy, so code under test reads and writes there and
    // leaves the staged folder untouched.
    AppUtil::SetAppRootDir(wxString::FromUTF8(root));
    m_catalog = std::make_unique<wxXmlDocument>();
    // A failed load is recorded in m_ok and reported, but construction goes on so the destructor
    // still resets the root.
    m_ok = LoadCatalogFile(*m_catalog, CatalogPath());
    EXPECT_TRUE(m_ok) << "the copied catalog does not load";
    m_settings.catalog = m_catalog.get();
    FormatEntry first;
    // With an empty id, FindProfile fills first; when it finds nothing, the profile fields keep
    // their defaults.
    if (FindProfile(*m_catalog, wxString(), first)) {
        m_settings.profileId = first.id;
        m_settings.outputExtension = "." + ExtensionFromLabel(first.id);
        m_settings.idExtension = m_settings.outputExtension;
    }
    // The settings are published by address, so they must outlive the registration; the destructor
    // clears it before m_settings is destroyed.
    wxTheApp->SetClientData(&m_settings);
}

StagedCopy::~StagedCopy()
{
    wxTheApp->SetClientData(nullptr);
    AppUtil::SetAppRootDir(wxEmptyString);
}

wxString StagedCopy::CatalogPath() const
{
    return wxString::FromUTF8(m_dir.path()) + "/Plugin/FormatList/format_catalog.bin";
}

std::unique_ptr<wxXmlDocument> StagedCopy::ReadCatalog() const
{
    auto document = std::make_unique<wxXmlDocument>();
    if (!LoadCatalogFile(*document, CatalogPath()))
        return nullptr;
    return document;
}

void StagedCopy::WriteCatalog(const wxXmlDocument& document) const
{
    // On failure ASSERT_TRUE leaves only this method; the calling test goes on unless it checks
    // for fatal failures.
    ASSERT_TRUE(CatalogWriter::Save(document, CatalogPath(), 1));
}

std::string StagedCopy::CatalogBytes() const
{
    return mvtest::ReadFile(CatalogPath().ToStdString());
}

std::vector<wxString> StagedCopy::FolderFiles() const
{
    std::vector<wxString> names;
    wxDir dir(wxString::FromUTF8(m_dir.path() + "/Plugin/FormatList"));
    wxString name;
    // wxDIR_HIDDEN includes dot files, so hidden temporaries beside the catalog are listed too;
    // the sort gives a stable order for comparisons.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

wxString XmlText(const wxXmlDocument& document)
{
    wxStringOutputStream out;
    document.Save(out, 1);
    return out.GetString();
}

wxString XmlText(const wxXmlNode* node)
{
    wxXmlDocument document;
    // The node is copied into a throwaway document that owns the copy, so the caller's tree is not
    // reparented.
    document.SetRoot(new wxXmlNode(*node));
    return XmlText(document);
}

std::vector<wxXmlNode*> Elements(const wxXmlNode* parent)
{
    std::vector<wxXmlNode*> nodes;
    for (wxXmlNode* node = FirstElement(parent); node; node = NextElement(node))
        nodes.push_back(node);
    return nodes;
}

wxXmlNode* Group(const wxXmlDocument& document, const wxString& id)
{
    for (wxXmlNode* group : Elements(document.GetRoot()))
        if (group->GetAttribute("id") == id)
            return group;
    return nullptr;
}

namespace {

// Recurses through element children only, removing the attribute at every depth.
void StripShow(wxXmlNode* node)
{
    node->DeleteAttribute("isShow");
    for (wxXmlNode* child : Elements(node))
        StripShow(child);
}

}  // namespace

wxString TextWithoutShow(const wxXmlDocument& document)
{
    // Works on a copy, so the caller's document keeps its isShow attributes.
    wxXmlDocument copy(document);
    StripShow(copy.GetRoot());
    return XmlText(copy);
}

void ClickCentre(wxWindow* window)
{
    const wxSize size = window->GetSize();
    // The point is in window coordinates: a 200x100 window is clicked at (100, 50).
    ptest::Click(window, wxPoint(size.x / 2, size.y / 2));
}

// Holds what the constructor replaced, so the destructor can restore both the limit and the
// SIGXFSZ disposition.
struct FileSizeLimit::Saved {
    struct rlimit limit {};
    void (*handler)(int) = nullptr;
};

FileSizeLimit::FileSizeLimit(long bytes) : m_saved(std::make_unique<Saved>())
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered and the hard limit stays, so the destructor can raise the
    // soft limit back.
    struct rlimit small = m_saved->limit;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
}

}  // namespace stest
