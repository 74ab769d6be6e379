/*
 * Measures text with an Extents function and reshapes it so that a message box stays inside a
 * screen. Fit runs Shape, which hands each run without blanks to FitRun for wrap points or a
 * middle cut. WrapLines then mimics the toolkit's wrapping to count lines, and Fit keeps head and
 * tail lines around a "…" line. CutName, CutEntry and FitList shorten list entries instead, each
 * using WidestCut to find the widest cut whose LineCount fits. The factories derive line width and
 * line count from a display's client area and the default GUI font, measured on a shared
 * wxScreenDC that the extents lambda keeps alive.
 */
#include "ScreenFitText.h"

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A line may end after a blank or a wrap point.
bool EndsToken(wxUniChar c)
{
    // A newline is left out: WrapLines splits paragraphs at it before tokens are looked at.
    return (IsBlank(c) && c != '\n') || c == ScreenFitText::kWrapPoint;
}

// Code points drawn as one character with the one before them: combining
// marks, variation selectors, skin tones, joined sequences and (where a
// string holds UTF-16) the second half of a surrogate pair.
bool JoinsPrevious(wxUniChar previous, wxUniChar c)
{
    // p == 0x200D makes whatever follows a zero-width joiner join as well, so a joined sequence
    // stays one character; 0xDC00 to 0xDFFF are low surrogates.
    const unsigned p = previous.GetValue();
    const unsigned v = c.GetValue();
    return (v >= 0x0300 && v <= 0x036F) || (v >= 0x0483 && v <= 0x0489) ||
           (v >= 0x0591 && v <= 0x05BD) || (v >= 0x0610 && v <= 0x061A) ||
           (v >= 0x064B && v <= 0x065F) || (v >= 0x0900 && v <= 0x0903) ||
           (v >= 0x093A && v <= 0x094F) || (v >= 0x1AB0 && v <= 0x1AFF) ||
           (v >= 0x1DC0 && v <= 0x1DFF) || (v >= 0x20D0 && v <= 0x20FF) ||
           (v >= 0x3099 && v <= 0x309A) || (v >= 0xFE00 && v <= 0xFE0F) ||
           (v >= 0xFE20 && v <= 0xFE2F) || (v >= 0xDC00 && v <= 0xDFFF) ||
           (v >= 0x1F3FB && v <= 0x1F3FF) || (v >= 0xE0020 && v <= 0xE007F) ||
           (v >= 0xE0100 && v <= 0xE01EF) || v == 0x200D || p == 0x200D;
}

// The index where each character of text starts, and text's length last.
std::vector<size_t> CharacterStarts(const wxString& text)
{
    // Example: for "e" followed by U+0301 and "x" the result is {0, 2, 3}, because the combining
    // mark at 1 starts no character.
    std::vector<size_t> starts;
    const size_t n = text.length();
    for (size_t i = 0; i < n; ++i)
        if (i == 0 || !JoinsPrevious(text[i - 1], text[i]))
            starts.push_back(i);
    starts.push_back(n);
    return starts;
}

// The width of a whole text from its extents.
int Width(const wxArrayInt& widths)
{
    // An empty array, as the no-screen measure returns, counts as width 0.
    return widths.empty() ? 0 : widths.back();
}

// Width of the first count code points.
int WidthBefore(const wxArrayInt& widths, size_t count)
{
    // Element count - 1 holds the width of the first count code points.
    return count == 0 ? 0 : widths[count - 1];
}

}  // namespace

// maxLines is at least 3, so Fit can always keep one head line, the "…" line and one tail line.
ScreenFitText::ScreenFitText(int lineWidth, int maxLines, Extents extents)
    : m_lineWidth(std::max(1, lineWidth)),
      m_maxLines(size_t(std::max(3, maxLines))),
      m_extents(std::move(extents))
{
}

wxString ScreenFitText::Fit(const wxString& text) const
{
    if (text.empty())
        return text;
    const wxString shaped = Shape(text);
    const std::vector<Line> lines = WrapLines(shaped);
    const size_t count = lines.size();
    // The shaped text is returned even when it fits, so the wrap points and run cuts from FitRun
    // stay.
    if (count <= m_maxLines)
        return shaped;
    // Example: m_maxLines 6 gives keep 5, tail 2 and head 3, so 3 lines, a "…" line and the last 2
    // lines make 6; the head gets the odd line.
    const size_t keep = m_maxLines - 1;
    const size_t tail = keep / 2;
    const size_t head = keep - tail;
    wxString fitted = JoinLines(shaped, lines, 0, head) + "\n" + kEllipsis;
    if (tail > 0)
        fitted += "\n" + JoinLines(shaped, lines, count - tail, count);
    return fitted;
}

size_t ScreenFitText::LineCount(const wxString& text) const
{
    return WrapLines(Shape(text)).size();
}

wxString ScreenFitText::CutName(const wxString& name, const wxString& rest) const
{
    return CutNameTo(name, rest, size_t(kEntryLines));
}

wxString ScreenFitText::CutNameTo(const wxString& name, const wxString& rest, size_t lines) const
{
    if (name.empty() || LineCount(name + rest) <= lines)
        return name;
    const wxArrayInt widths = m_extents(name);
    const int least = m_lineWidth / 2;
    // The size check comes first, so back() is only read when name is non-empty and measured per
    // code point. A name no wider than half a line is not cut.
    if (widths.size() != name.length() || widths.back() <= least)
        return name;
    return WidestCut(
        widths.back(), least, [&](int keep) { return CutMiddle(name, widths, keep); },
        [&](const wxString& cut) { return LineCount(cut + rest) <= lines; });
}

wxString ScreenFitText::CutEntry(const wxString& name, const wxString& rest, size_t lines) const
{
    // A line count of 0 is raised to 1.
    lines = std::max<size_t>(1, lines);
    const wxString head = CutNameTo(name, rest, lines);
    // When the cut name is enough, or there is no rest, the rest stays whole.
    if (rest.empty() || LineCount(head + rest) <= lines)
        return head + rest;
    const wxArrayInt widths = m_extents(rest);
    if (widths.size() != rest.length())
        return head + rest;
    // A reason's cause is mostly at its end: the end keeps three quarters.
    const int ellipsis = Width(m_extents(wxString(kEllipsis)));
    const auto cutAt = [&](int keep) {
        // The ellipsis width comes off keep first. Example: keep 400 and ellipsis 16 give room
        // 384, a head of 96 and a tail of 288.
        const int room = std::max(0, keep - ellipsis);
        return CutAround(rest, widths, room - room * 3 / 4, room * 3 / 4);
    };
    return head + WidestCut(widths.back(), 1, cutAt,
                            [&](const wxString& cut) { return LineCount(head + cut) <= lines; });
}

wxString ScreenFitText::WidestCut(int width, int least, const std::function<wxString(int keep)>& cutAt,
                                  const std::function<bool(const wxString&)>& fits)
{
    // Found by halving; the narrowest cut when none fits.
    wxString best = cutAt(least);
    // Tries run from least + 1 to width - 1: callers only get here when the uncut text does not
    // fit, and least is already held in best. The halving assumes that a keep below one that fits
    // also fits.
    int low = least + 1;
    int high = width - 1;
    while (low <= high) {
        // Midpoint written this way so low + high cannot overflow.
        const int keep = low + (high - low) / 2;
        const wxString cut = cutAt(keep);
        if (fits(cut)) {
            best = cut;
            low = keep + 1;
        } else {
            high = keep - 1;
        }
    }
    return best;
}

wxString ScreenFitText::FitList(size_t most, const ListText& compose) const
{
    // Each try cuts the same entries again. Lines 0: only the names are cut.
    std::map<std::tuple<wxString, wxString, size_t>, wxString> cuts;
    // The returned EntryCut refers to cuts, so it is only used within this call.
    const auto cutTo = [this, &cuts](size_t lines) -> EntryCut {
        return [this, &cuts, lines](const wxString& name, const wxString& rest) {
            const auto key = std::make_tuple(name, rest, lines);
            auto found = cuts.find(key);
            if (found == cuts.end())
                found = cuts.emplace(key, lines == 0 ? CutName(name, rest) + rest
                                                     : CutEntry(name, rest, lines)).first;
            return found->second;
        };
    };
    // The first of these that fits wins: names cut only, entries cut to kEntryLines lines, then
    // entries cut to one line.
    for (const size_t lines : {size_t(0), size_t(kEntryLines), size_t(1)}) {
        const wxString text = compose(most, cutTo(lines));
        if (LineCount(text) <= m_maxLines)
            return text;
    }
    // Then fewer entries, one at a time, each cut to one line; at listed 1 the text listing none
    // is returned even when it does not fit.
    for (size_t listed = most; listed > 0; --listed) {
        const wxString text = compose(listed - 1, cutTo(1));
        if (listed == 1 || LineCount(text) <= m_maxLines)
            return text;
    }
    // Reached only when most is 0.
    return compose(0, cutTo(1));
}

wxString ScreenFitText::Shape(const wxString& text) const
{
    wxString shaped;
    const size_t n = text.length();
    for (size_t i = 0; i < n;) {
        // Blanks are copied as they are; each maximal run of non-blanks goes through FitRun.
        if (IsBlank(text[i])) {
            shaped += text[i++];
            continue;
        }
        size_t j = i;
        while (j < n && !IsBlank(text[j]))
            ++j;
        shaped += FitRun(text.substr(i, j - i));
        i = j;
    }
    return shaped;
}

wxString ScreenFitText::FitRun(const wxString& run) const
{
    wxArrayInt widths = m_extents(run);
    // Unchanged when measuring fails (extent count differs from length, as with the no-screen
    // measure), when the run is empty or when it fits one line.
    if (widths.size() != run.length() || widths.empty() || widths.back() <= m_lineWidth)
        return run;
    wxString cut = run;
    // Example: with a 500-pixel line, a 4000-pixel run is cut to about 3000 pixels around a "…"
    // and measured anew before wrap points go in.
    if (widths.back() > kRunLines * m_lineWidth) {
        cut = CutMiddle(run, widths, kRunLines * m_lineWidth);
        widths = m_extents(cut);
        if (widths.size() != cut.length())
            return cut;
    }
    // A wrap point before each character that would reach past the line.
    wxString fitted;
    const std::vector<size_t> starts = CharacterStarts(cut);
    int pieceStartWidth = 0;
    size_t pieceStart = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const size_t begin = starts[k];
        const size_t end = starts[k + 1];
        if (begin > pieceStart && widths[end - 1] - pieceStartWidth > m_lineWidth) {
            fitted += kWrapPoint;
            pieceStart = begin;
            pieceStartWidth = widths[begin - 1];
        }
        fitted += cut.substr(begin, end - begin);
    }
    return fitted;
}

wxString ScreenFitText::CutMiddle(const wxString& run, const wxArrayInt& widths, int keepWidth) const
{
    const int room = keepWidth - Width(m_extents(wxString(kEllipsis)));
    const int total = widths.back();
    // A dot at index 0, as in a hidden name, is not taken as an extension.
    const size_t dot = size_t(run.rfind('.'));
    const int extension = dot != wxString::npos && dot > 0 ? total - WidthBefore(widths, dot) : 0;
    const int half = room / 2;
    // Example: room 300 gives half 150; an extension of 200 gets tail 200 and head 100, while an
    // extension of 400 does not fit, so each end gets 150.
    const int tailWidth = extension > half && extension <= room ? extension : half;
    const int headWidth = tailWidth > half ? room - tailWidth : half;
    return CutAround(run, widths, headWidth, tailWidth);
}

wxString ScreenFitText::CutAround(const wxString& run, const wxArrayInt& widths, int headWidth, int tailWidth)
{
    const int total = widths.back();
    const std::vector<size_t> starts = CharacterStarts(run);
    // head becomes the last character start whose width before it is at most headWidth.
    size_t head = 0;
    for (size_t start : starts) {
        if (WidthBefore(widths, start) > headWidth)
            break;
        head = start;
    }
    size_t tail = run.length();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        // The scan stops before reaching head, so head and tail never overlap.
        if (*it < head || total - WidthBefore(widths, *it) > tailWidth)
            break;
        tail = *it;
    }
    return run.substr(0, head) + kEllipsis + run.substr(tail);
}

std::vector<ScreenFitText::Line> ScreenFitText::WrapLines(const wxString& text) const
{
    // A token ends where blanks or wrap points give way to another character, or at the
    // paragraph's end; tokens are packed greedily into lines.
    std::vector<Line> lines;
    const size_t n = text.length();
    size_t paragraph = 0;
    // The <= gives a text ending in '\n' a last empty line, and an empty text one line.
    while (paragraph <= n) {
        size_t stop = text.find('\n', paragraph);
        if (stop == wxString::npos)
            stop = n;
        const wxString part = text.substr(paragraph, stop - paragraph);
        const wxArrayInt widths = m_extents(part);
        const size_t length = part.length();
        // Trailing blanks and wrap points are not measured: they may hang past the line's end.
        auto visibleEnd = [&](size_t from, size_t to) {
            while (to > from && EndsToken(part[to - 1]))
                --to;
            return to;
        };
        auto width = [&](size_t from, size_t to) {
            to = visibleEnd(from, to);
            // When measuring fails, every width reads 0, so each paragraph counts as one line.
            if (to <= from || widths.size() != length)
                return 0;
            return WidthBefore(widths, to) - WidthBefore(widths, from);
        };
        auto emit = [&](size_t from, size_t to) {
            // Offsets are made relative to the whole text, so JoinLines can take substrings of it.
            lines.push_back(Line{paragraph + from, paragraph + visibleEnd(from, to)});
        };
        size_t lineStart = 0;
        size_t lineEnd = 0;
        for (size_t i = 1; i <= length; ++i) {
            const bool tokenEnd = i == length || (EndsToken(part[i - 1]) && !EndsToken(part[i]));
            if (!tokenEnd)
                continue;
            // lineEnd > lineStart puts a token wider than the line on a line of its own instead of
            // emitting an empty line before it.
            if (lineEnd > lineStart && width(lineStart, i) > m_lineWidth) {
                emit(lineStart, lineEnd);
                lineStart = lineEnd;
            }
            lineEnd = i;
        }
        emit(lineStart, length);
        // stop + 1 skips the newline; after the last paragraph stop is n, so the loop ends.
        paragraph = stop + 1;
    }
    return lines;
}

wxString ScreenFitText::JoinLines(const wxString& text, const std::vector<Line>& lines,
                                  size_t from, size_t to)
{
    if (from >= to)
        return wxString();
    // Breaks between the joined lines come along; the last line's trailing blanks do not.
    return text.substr(lines[from].start, lines[to - 1].end - lines[from].start);
}

ScreenFitText ScreenFitText::ForMessageBoxOf(const wxWindow* window)
{
    wxRect area;
    const int shownOn = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    if (shownOn != wxNOT_FOUND) {
        area = wxDisplay(unsigned(shownOn)).GetClientArea();
    } else {
        // Width and height are each the smallest over all screens, possibly taken from different
        // screens.
        area = wxRect(0, 0, INT_MAX, INT_MAX);
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            const wxRect r = wxDisplay(i).GetClientArea();
            area.width = std::min(area.width, r.width);
            area.height = std::min(area.height, r.height);
        }
    }
    // With no display, the measure returns no widths and both limits are INT_MAX, so Fit changes
    // nothing.
    if (area.width <= 0 || area.height <= 0 || area.width == INT_MAX)
        return ScreenFitText(INT_MAX, INT_MAX, [](const wxString&) { return wxArrayInt(); });
    return ForScreenArea(area.GetSize());
}

ScreenFitText ScreenFitText::ForScreenArea(const wxSize& size)
{
    // Shared so that the DC outlives this function inside the extents lambda.
    auto dc = std::make_shared<wxScreenDC>();
    dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int charWidth = std::max(1, dc->GetCharWidth());
    const int toolkitWrap = kToolkitWrapChars * charWidth;
    const int room = size.x - kBoxExtraWidth;
    // Example: with charWidth 8, toolkitWrap is 480; a 1920-wide area gives lineWidth 480, and a
    // 150-wide area gives room 40, raised to the floor of 80.
    const int lineWidth = std::max(10 * charWidth, std::min(room, toolkitWrap));
    // Example: a height of 1080 and charHeight 16 give (1080 - 124) / 16 = 59 lines.
    const int maxLines = (size.y - kBoxExtraHeight) / std::max(1, dc->GetCharHeight());
    return ScreenFitText(lineWidth, maxLines, [dc](const wxString& s) {
        wxArrayInt widths;
        // An empty string is not measured and yields an empty array, which Width reads as 0.
        if (!s.empty())
            dc->GetPartialTextExtents(s, widths);
        return widths;
    });
}

wxString ScreenFitText::ForMessageBox(const wxString& text, const wxWindow* window)
{
    return ForMessageBoxOf(window).Fit(text);
}
