/*
 * Reads tab-separated translation tables into one map of term, language and text, and answers
 * lookups in the current language. The constructor and LoadTable both go through ReadTable, which
 * fills terms and languages line by line; ChooseStartLanguage then sets current once some language
 * is known. Translate and HasTranslation use current as the key into a term's texts.
 * SetCurrentLanguage stores the choice and raises languageChanged, upon which subscribers can
 * fetch their texts again.
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// N tabs give N + 1 cells: "A\t\tB" gives "A", "" and "B". Empty cells are kept because a cell's
// position decides its language. The cells are views into the line, valid only while its text
// lives.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string_view::npos; from = tab + 1)
        cells.push_back(line.substr(from, tab - from));
    cells.push_back(line.substr(from));
    return cells;
}

// The cell's text with its escapes replaced; nullopt for an unknown escape.
std::optional<std::string> Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the cell has none
        // and is refused.
        if (++i == cell.size()) return std::nullopt;
        switch (cell[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        // Narrowed for four lead bytes: E0 80 would begin an overlong form, ED A0 the first
        // surrogate, F0 80 another overlong form, and F4 90 would be U+110000.
        unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
        if (lead < 0x80) length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // What is left are continuation bytes, C0 and C1, which could only begin overlong
            // forms, and F5 upwards, past U+10FFFF.
            return false;
        }
        // Must come before the loop, which reads up to text[i + length - 1].
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

Localization::Localization(World& w, LocalizationSettings s) : System(w), settings(std::move(s)) {
    if (!settings.folder.empty()) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // If the folder cannot be opened, the iterator equals the end iterator and ec is set, so
        // the loop makes no pass and the error is logged below.
        for (const auto& entry : std::filesystem::directory_iterator(settings.folder, ec))
            if (entry.path().extension() == ".tsv") files.push_back(entry.path());
        if (ec) Log::Error("Localization: cannot read the folder " + settings.folder.string() + ": " + ec.message());
        // Directory iteration has no specified order. Sorting fixes the order of the languages and
        // which file's text wins when two give the same term and language.
        std::sort(files.begin(), files.end());
        // Calls ReadTable rather than LoadTable so that the start language is chosen once, after
        // every table has added its languages.
        for (const auto& file : files) ReadTable(file);
    }
    ChooseStartLanguage();
}

Localization* Localization::Find(const World& world) { return world.GetSystem<Localization>(); }

bool Localization::LoadTable(const std::filesystem::path& file) {
    const bool read = ReadTable(file);
    // Applies only while no language has been chosen; a table loaded later adds languages and
    // texts but does not switch the current one.
    if (current.empty()) ChooseStartLanguage();
    return read;
}

// Returns false only before any language or text has been added, so a refused file leaves no
// trace. A file that is empty or holds only comments counts as read.
bool Localization::ReadTable(const std::filesystem::path& file) {
    std::error_code ec;
    // On some platforms a stream opens a directory without failing, which would then pass as an
    // empty table.
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error("Localization: " + file.string() + " is a directory, not a table");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Localization: cannot read " + file.string());
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    const std::string name = file.string();
    auto report = [&](int line, std::string_view reason) {
        Log::Error(name + ":" + std::to_string(line) + ": " + std::string(reason));
    };
    std::vector<std::string> header;   // the languages of this file, by column
    std::size_t from = 0;
    // Skipped lines are counted too, so reported numbers match the file. A final '\n' leaves from
    // at the end of the text and makes no extra line.
    for (int number = 1; from < text.size(); ++number) {
        const std::size_t end = text.find('\n', from);
        std::string_view line = std::string_view(text).substr(from, end == std::string::npos ? end : end - from);
        from = end == std::string::npos ? text.size() : end + 1;
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);   // a byte-order mark
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Comes before the checks below, so a comment may hold any bytes and may end the file
        // without a line end.
        if (line.empty() || line[0] == '#') continue;
        if (!IsUtf8(line)) {
            report(number, "bytes that are not UTF-8");
            // Without the header the columns have no languages, so the file is given up; after it,
            // only the line is lost.
            if (header.empty()) return false;
            continue;
        }
        // A last line without its line end is what a file cut off while it was written leaves.
        if (end == std::string::npos) {
            report(number, "the line is cut short (no line end)");
            if (header.empty()) return false;
            continue;
        }
        const std::vector<std::string_view> cells = SplitTabs(line);
        if (header.empty()) {
            std::set<std::string_view> seen;
            bool valid = cells.size() >= 2 && cells[0] == "Term";
            for (std::size_t i = 1; valid && i < cells.size(); ++i)
                valid = !cells[i].empty() && seen.insert(cells[i]).second;
            if (!valid) {
                report(number, "the first line must be \"Term\" and then one column per language, each named once");
                return false;
            }
            for (std::size_t i = 1; i < cells.size(); ++i) {
                header.emplace_back(cells[i]);
                AddLanguage(header.back());
            }
            continue;
        }
        if (cells.size() < 2) {
            report(number, "no tab between the term and its texts");
            continue;
        }
        // Fewer cells are accepted: with two languages, "Term1" and one text simply leaves the
        // second language without one, while four cells are refused.
        if (cells.size() > header.size() + 1) {
            report(number, "more texts than the first line names languages");
            continue;
        }
        if (cells[0].empty()) {
            report(number, "a text without a term");
            continue;
        }
        const std::string term(cells[0]);
        // Texts are collected before terms is touched, so a bad escape in the last column drops
        // the whole line, not just that cell.
        std::vector<std::string> texts;
        bool valid = true;
        for (std::size_t i = 1; valid && i < cells.size(); ++i) {
            std::optional<std::string> text = Unescape(cells[i]);
            if (!text) {
                report(number, "an unknown escape (only \\n, \\t and \\\\ are known)");
                valid = false;
            } else {
                texts.push_back(std::move(*text));
            }
        }
        if (!valid) continue;
        auto& byLanguage = terms[term];
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].empty()) continue;
            // emplace never replaces an existing text, so the earliest one read stays, also across
            // files.
            if (!byLanguage.emplace(header[i], std::move(texts[i])).second)
                report(number, "the term " + term + " has a " + header[i] + " text already; the first one stays");
        }
    }
    return true;
}

void Localization::AddLanguage(const std::string& language) {
    if (!IsEnabled(language)) languages.push_back(language);
}

bool Localization::IsEnabled(std::string_view language) const {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

void Localization::ChooseStartLanguage() {
    // Leaves current empty, which makes the next LoadTable try again.
    if (languages.empty()) return;
    Preferences& prefs = world.GetPreferences();
    const std::string stored = prefs.GetString(settings.preferenceKey);
    if (IsEnabled(stored)) {
        current = stored;
        return;
    }
    if (prefs.HasKey(settings.preferenceKey))
        Log::Warning("Localization: the stored language " + stored + " is not enabled");
    // The fallback is not written to the preferences, so it is worked out anew at each start until
    // SetCurrentLanguage stores a choice.
    const std::string& system = world.GetApplication().SystemLanguage();
    current = IsEnabled(system) ? system : languages.front();
}

void Localization::SetCurrentLanguage(std::string_view language) {
    if (!IsEnabled(language)) {
        Log::Warning("Localization: the language " + std::string(language) + " is not enabled");
        return;
    }
    Preferences& prefs = world.GetPreferences();
    // Stored before the comparison with current: the current language may be a mere fallback, and
    // choosing it explicitly must still be recorded.
    prefs.SetString(settings.preferenceKey, language);
    prefs.Save();
    if (current == language) return;
    // Set before the event, because listeners call Translate, which reads current.
    current = std::string(language);
    languageChanged.Invoke();
}

bool Localization::HasTranslation(std::string_view term) const {
    auto it = terms.find(term);
    return it != terms.end() && it->second.contains(current);
}

std::string Localization::Translate(std::string_view term) const {
    if (term.empty()) return {};
    if (auto it = terms.find(term); it != terms.end())
        if (auto text = it->second.find(current); text != it->second.end()) return text->second;
    // warned is keyed by term alone, so a term missing in two languages is reported for the first
    // one only.
    if (warned.insert(std::string(term)).second)
        Log::Warning("Localization: no " + (current.empty() ? std::string("text") : current + " text") +
                     " for the term " + std::string(term));
    return std::string(term);
}

std::string Translate(const World& world, std::string_view term) {
    const Localization* l = Localization::Find(world);
    return l ? l->Translate(term) : std::string(term);
}

}  // namespace Engine
