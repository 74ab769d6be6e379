/*
 * Reads the format catalog XML, whose root holds group elements that in turn hold profile elements
 * with attributes such as id, isShow and transfer_extra_param. FirstElement and NextElement skip
 * non-element nodes, so every walk sees elements only. FirstProfile visits groups and then their
 * profiles in document order, filtering on isShow. Lookups copy the chosen profile's attributes
 * into a FormatEntry, and size estimates come from the -ab and -b rates in its options.
 */
#include "FormatCatalog.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/log.h>

#include "AppUtil.h"
#include "FileUtil.h"
#include "MyInputStream.h"
#include "StringUtil.h"

namespace {

// Group n of the first match as a number; 0 when there is no match.
double RegexNumber(const wxString& pattern, const wxString& text, size_t n)
{
    double value = 0;
    // Any group text that does not convert gives 0, and that includes the empty text returned when
    // there is no match.
    if (!StringUtil::RegexGroup(pattern, text, n).ToCDouble(&value))
        value = 0;
    return value;
}

wxXmlNode* SkipToElement(wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

// The first profile that `accept` takes, of a shown group and itself shown
// unless `hiddenToo`; null when none.
template <class Accept>
const wxXmlNode* FirstProfile(const wxXmlDocument& document, bool hiddenToo, Accept accept)
{
    for (const wxXmlNode* group = FirstElement(document.GetRoot()); group; group = NextElement(group)) {
        // A hidden group hides all of its profiles unless hiddenToo is set. With hiddenToo, isShow
        // is not consulted for either groups or profiles.
        if (!hiddenToo && !IsShownNode(group))
            continue;
        for (const wxXmlNode* profile = FirstElement(group); profile; profile = NextElement(profile))
            if ((hiddenToo || IsShownNode(profile)) && accept(profile))
                return profile;
    }
    return nullptr;
}

template <class Accept>
const wxXmlNode* FirstShownProfile(const wxXmlDocument& document, Accept accept)
{
    return FirstProfile(document, false, accept);
}

void CopyEntry(const wxXmlNode* found, FormatEntry& entry)
{
    entry.seq = found->GetAttribute("seq");
    entry.level = found->GetAttribute("level");
    entry.isShow = found->GetAttribute("isShow");
    entry.id = found->GetAttribute("id");
    entry.alias = found->GetAttribute("alias");
    entry.image = found->GetAttribute("image");
    entry.description = found->GetAttribute("description");
    entry.transfer_extra_param = found->GetAttribute("transfer_extra_param");
}

}  // namespace

wxXmlNode* FirstElement(const wxXmlNode* parent)
{
    return parent ? SkipToElement(parent->GetChildren()) : nullptr;
}

wxXmlNode* NextElement(const wxXmlNode* node)
{
    return node ? SkipToElement(node->GetNext()) : nullptr;
}

const wxXmlNode* FirstChildWithId(const wxXmlNode* parent, const wxString& id)
{
    for (const wxXmlNode* node = FirstElement(parent); node; node = NextElement(node))
        if (node->GetAttribute("id") == id)
            return node;
    return nullptr;
}

wxString GetCatalogFilePath(const wxString& name)
{
    return AppUtil::GetAppRootDir() + "/Plugin/FormatList/" + name;
}

bool LoadCatalogFile(wxXmlDocument& document, const wxString& path)
{
    wxLogNull quiet;
    MyInputStream in(path);
    if (in.IsOk() && document.Load(in, "UTF-8") && document.GetRoot())
        return true;
    document = wxXmlDocument();  // nothing of an earlier load stays
    return false;
}

bool IsShownNode(const wxXmlNode* node)
{
    long value = 0;
    // isShow must parse as a base-10 integer and be nonzero. A missing attribute, "0" or any text
    // that is not a number all mean hidden.
    return node && node->GetAttribute("isShow").ToLong(&value, 10) && value != 0;
}

bool FindProfile(const wxXmlDocument& document, const wxString& id, FormatEntry& entry)
{
    const wxXmlNode* found = FirstShownProfile(document, [&](const wxXmlNode* profile) {
        // An empty id accepts the first shown profile of the first shown group.
        return id.empty() || profile->GetAttribute("id") == id;
    });
    if (!found)
        return false;
    CopyEntry(found, entry);
    return true;
}

bool FindProfileInUse(const wxXmlDocument& document, const wxString& id, FormatEntry& entry)
{
    if (FindProfile(document, id, entry))
        return true;
    // An empty id gets no second search, so it never selects a hidden profile.
    if (id.empty())
        return false;
    // This second pass finds the id even when the profile or its group is hidden.
    const wxXmlNode* found = FirstProfile(document, true, [&](const wxXmlNode* profile) {
        return profile->GetAttribute("id") == id;
    });
    if (!found)
        return false;
    CopyEntry(found, entry);
    return true;
}

wxString GetFirstShownProfileAttribute(const wxXmlDocument& document, const wxString& name)
{
    const wxXmlNode* found = FirstShownProfile(document, [](const wxXmlNode*) { return true; });
    return found ? found->GetAttribute(name) : wxString();
}

wxString ExtensionFromLabel(const wxString& text)
{
    // For example, "MP4 Video (*.mp4)" gives "mp4": AfterLast('.') yields "mp4)", and
    // BeforeFirst(')') drops the bracket.
    return text.AfterLast('.').BeforeFirst(')');
}

ProfileRates ParseProfileRates(const wxString& params)
{
    ProfileRates rates;
    // Only a rate written as "-ab" or "-b", spaces, digits and then k counts. For example, "-ab
    // 128k" gives 128, while "-ab" does not match "-b", and a rate in any other form gives 0.
    rates.audioKbps = RegexNumber("(-ab) +([0-9]+)(k)", params, 2);
    rates.videoKbps = RegexNumber("(-b) +([0-9]+)(k)", params, 2);
    return rates;
}

double EstimateBytes(const wxString& params, double seconds)
{
    ProfileRates rates = ParseProfileRates(params);
    // kbit/s times seconds times 1000 gives bits, and dividing by 8 gives bytes. For example, 128
    // + 1000 kbps over 60 s gives 1128*60*1000/8 = 8460000 bytes, shown as "8.1MB".
    return (rates.audioKbps + rates.videoKbps) * seconds * 1000 / 8;
}

wxString EstimateOutputSize(const wxXmlDocument& document, const wxString& id, uint64_t seconds)
{
    FormatEntry entry;
    if (!FindProfile(document, id, entry))
        return wxString();
    return FileUtil::FormatByteSize(EstimateBytes(entry.transfer_extra_param, static_cast<double>(seconds)));
}

void SplitClockTime(const wxString& text, long& hours, long& minutes, long& seconds)
{
    // An estimate's mark is no part of the time.
    const wxString clock = text.StartsWith(wxString(kEstimatedMark)) ? text.Mid(1) : text;
    wxArrayString parts = wxSplit(clock, ':', '\\');
    long* out[] = {&hours, &minutes, &seconds};
    // Each field is reset first, so a missing or non-numeric part reads 0. For example, "1:30"
    // gives hours 1, minutes 30 and seconds 0, and any parts beyond the third are ignored.
    for (size_t i = 0; i < 3; ++i) {
        *out[i] = 0;
        if (i < parts.size() && !parts[i].ToLong(out[i], 10))
            *out[i] = 0;
    }
}

int GetCatalogPopupHeight(const wxString& path)
{
    wxXmlDocument document;
    if (!LoadCatalogFile(document, path))
        return 0;
    // The height is 28 per root child plus 25, capped at 475. For example, 5 children give 165,
    // and 17 or more reach the cap.
    return std::min(28 * FileUtil::CountChildNodes(document.GetRoot()) + 25, 475);
}

wxString ReadShownFormats(const wxString& path)
{
    wxXmlDocument document;
    wxString formats;
    if (!LoadCatalogFile(document, path))
        return formats;
    for (const wxXmlNode* node = FirstElement(document.GetRoot()); node; node = NextElement(node))
        if (IsShownNode(node))
            formats << node->GetAttribute("format") << "|";
    return formats;
}

wxXmlNode* FindCatalogProfileNode(const wxString& groupId, const wxString& profileId,
                                  wxXmlDocument& document, const wxString& path)
{
    if (!LoadCatalogFile(document, path))
        return nullptr;
    const wxXmlNode* profile = FirstChildWithId(FirstChildWithId(document.GetRoot(), groupId), profileId);
    // The profile is copied because it belongs to the document; the caller owns the returned node.
    return profile ? new wxXmlNode(*profile) : nullptr;
}

wxString LookupMappingValue(const wxString& groupId, const wxString& childId, const wxString& path)
{
    wxXmlDocument document;
    if (!LoadCatalogFile(document, path))
        return wxString();
    for (const wxXmlNode* group = FirstElement(document.GetRoot()); group; group = NextElement(group)) {
        if (group->GetAttribute("id") != groupId)
            continue;
        // Groups sharing the id are searched in order until one of them holds the child.
        if (const wxXmlNode* child = FirstChildWithId(group, childId))
            return child->GetAttribute("mapValue");
    }
    return wxString();
}
