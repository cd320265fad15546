/*
 * Parses INI text purely by byte offsets into the caller's text. LineReader splits the text into
 * lines, HeaderName and ParseKeyLine classify each line, and ScanSection makes one pass that finds
 * the first section of a name, the first line of the key in it, and where a new key would go.
 * FindIniValue slices the found value. PlanIniWrite turns the same scan into an IniEdit that
 * either replaces just the value bytes or inserts a CR LF line (and a header) at one spot, which
 * ApplyIniEdit splices into a new string.
 */
#include "IniText.h"

#include "TextForms.h"

namespace {

// Both LineReader and EndsInsideLine skip this prefix, so a text holding only the mark has no
// lines and does not count as ending inside one.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// [begin, end) as offsets into the text, without the surrounding blanks.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// An all-blank span comes back empty, with begin moved up to end.
Span TrimBlanks(std::string_view text, Span span) {
    while (span.begin < span.end && IsBlank(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && IsBlank(text[span.end - 1]))
        --span.end;
    return span;
}

std::string_view Slice(std::string_view text, Span span) {
    return text.substr(span.begin, span.end - span.begin);
}

struct Line {
    std::size_t begin; // first byte of the line
    std::size_t end;   // end of its content, before CR LF
    std::size_t next;  // first byte of the following line
    bool terminated;   // it ends in LF
};

// Iterates without copying, so a file of any length costs no memory beyond the text itself.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {
        if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom) pos_ = kUtf8Bom.size();
    }

    // The CR is dropped only when it sits right before the LF or at the text's end; for "a\r\nb"
    // the lines are {0,1,3,true} and then {3,4,4,false}.
    bool Next(Line& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t lf = text_.find('\n', pos_);
        line.begin = pos_;
        line.terminated = lf != std::string_view::npos;
        line.next = line.terminated ? lf + 1 : text_.size();
        line.end = line.terminated ? lf : text_.size();
        if (line.end > line.begin && text_[line.end - 1] == '\r') --line.end;
        pos_ = line.next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The name stops at the first ']', so "[a]b]" names "a"; a line such as "[x=1" with no ']' is not
// a header and can then be read as a key line.
std::optional<Span> HeaderName(std::string_view text, const Line& line) {
    const Span content = TrimBlanks(text, {line.begin, line.end});
    if (content.begin == content.end || text[content.begin] != '[') return std::nullopt;
    const std::size_t close = Slice(text, content).find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(text, {content.begin + 1, content.begin + close});
}

struct KeyLine {
    Span key;
    Span value;
};

// A leading ';' makes the line a comment even when it holds '='; only the first '=' splits, so
// "a=b=c" gives key "a" and value "b=c".
std::optional<KeyLine> ParseKeyLine(std::string_view text, const Line& line) {
    const Span content = TrimBlanks(text, {line.begin, line.end});
    if (content.begin == content.end || text[content.begin] == ';') return std::nullopt;
    const std::size_t eq = Slice(text, content).find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::size_t at = content.begin + eq;
    return KeyLine{TrimBlanks(text, {content.begin, at}), TrimBlanks(text, {at + 1, content.end})};
}

// What one pass over the text learns about a section and a key in it.
struct SectionScan {
    bool sectionFound = false;
    std::optional<Span> value;
    // Where a new key would go: just past the section's last non-blank line.
    std::size_t appendAt = 0;
    bool appendAfterUnterminated = false;
};

// inSection is set only at the first matching header, and the loop ends at the next header, so a
// later section of the same name is never looked at.
SectionScan ScanSection(std::string_view text, std::string_view section, std::string_view key) {
    SectionScan scan;
    LineReader lines(text);
    Line line;
    bool inSection = false;
    while (lines.Next(line)) {
        if (const auto name = HeaderName(text, line)) {
            if (inSection) break; // the first section of this name has ended
            if (!scan.sectionFound && EqualsIgnoreAsciiCase(Slice(text, *name), section)) {
                scan.sectionFound = inSection = true;
                scan.appendAt = line.next;
                scan.appendAfterUnterminated = !line.terminated;
            }
            continue;
        }
        if (!inSection) continue;
        const Span content = TrimBlanks(text, {line.begin, line.end});
        // Blank lines are skipped before appendAt moves, so a new key lands above blank lines that
        // separate sections, while comments and other non-key lines do move it.
        if (content.begin == content.end) continue;
        scan.appendAt = line.next;
        scan.appendAfterUnterminated = !line.terminated;
        const auto keyLine = ParseKeyLine(text, line);
        if (keyLine && EqualsIgnoreAsciiCase(Slice(text, keyLine->key), key)) {
            scan.value = keyLine->value;
            break;
        }
    }
    return scan;
}

// The ending to put after an unterminated last line; a dangling CR only lacks its LF.
std::string_view MissingLineBreak(std::string_view text) {
    // Only called when the text ends inside a line, so it is never empty here; "k=v\r" gets "\n"
    // and becomes "k=v\r\n".
    return text.back() == '\r' ? "\n" : "\r\n";
}

bool EndsInsideLine(std::string_view text) {
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    return !text.empty() && text.back() != '\n';
}

} // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const SectionScan scan = ScanSection(text, section, key);
    if (!scan.value) return std::nullopt;
    return Slice(text, *scan.value);
}

IniEdit PlanIniWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    const SectionScan scan = ScanSection(text, section, key);
    if (scan.value) {
        return {scan.value->begin, scan.value->end - scan.value->begin, std::string(value)};
    }

    IniEdit edit;
    // With no such section, the header and key go at the very end of the text.
    edit.offset = scan.sectionFound ? scan.appendAt : text.size();
    const bool unterminated =
        scan.sectionFound ? scan.appendAfterUnterminated : EndsInsideLine(text);
    // For "[s]" and key k=v the section is found with appendAt 3 and an unterminated header, so
    // "\r\nk=v\r\n" is inserted at offset 3.
    if (unterminated) edit.replacement += MissingLineBreak(text);
    if (!scan.sectionFound) {
        edit.replacement += '[';
        edit.replacement += section;
        edit.replacement += "]\r\n";
    }
    edit.replacement += key;
    edit.replacement += '=';
    edit.replacement += value;
    edit.replacement += "\r\n";
    return edit;
}

// Requires offset plus length to lie within the text, as edits planned for the same text do; the
// reserve sizes the result exactly.
std::string ApplyIniEdit(std::string_view text, const IniEdit& edit) {
    std::string result;
    result.reserve(text.size() - edit.length + edit.replacement.size());
    result.append(text.substr(0, edit.offset));
    result.append(edit.replacement);
    result.append(text.substr(edit.offset + edit.length));
    return result;
}

// Blanks at name ends would be trimmed on reading, '=' would split a key, ']' would cut a header
// name short, and a key starting with '[' or ';' could read back as a header or a comment.
bool IsWritableIniEntry(std::string_view section, std::string_view key, std::string_view value) {
    auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != text.npos;
    };
    auto isName = [&](std::string_view name) {
        return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) &&
               !hasLineBreak(name) && name.find_first_of("=]") == name.npos;
    };
    return isName(section) && isName(key) && key.front() != '[' && key.front() != ';' &&
           !hasLineBreak(value);
}
