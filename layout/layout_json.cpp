// Writes the window's layout and designed colours as JSON, for the scripts
// that drive the built program from outside:
//   layout-json FILE
// Plain C++ and the window's own constants, so what the scripts read is what
// the window was built from.

#include "race_rules.h"
#include "window_layout.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using race::Side;

// Returns the text as a JSON string with its quotes. Bytes from 0x20 up, other than the quote and
// the backslash, are copied without a check, so the result is valid JSON only if the text is valid
// UTF-8.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The cast in the next test matters where char is signed: the bytes of Cyrillic letters
        // are negative there, and would pass as control characters without it.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;  // UTF-8 passes as it is
        }
    }
    return out + '"';
}

// The mask limits the value to six digits, so with the # and the terminator it exactly fills the
// buffer. Leading zeros stay: 0x000080 gives "#000080".
std::string colour(race::Rgb rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return quoted(text);
}

std::string point(WindowLayout::Point p)
{
    return "{\"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) + "}";
}

std::string rect(WindowLayout::Rect r)
{
    return "{\"x\": " + std::to_string(r.x) + ", \"y\": " + std::to_string(r.y) + ", \"width\": " +
           std::to_string(r.width) + ", \"height\": " + std::to_string(r.height) + "}";
}

std::string size(int width, int height)
{
    return "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + "}";
}

std::string board(Side side)
{
    std::string rows;
    for (const auto &row : BoardLayout::arrangement(side)) {
        std::string numbers;
        for (const int n : row)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        // The separator goes before every row but the first, since JSON allows no trailing comma.
        // Without the std::string, two plain character pointers would be added, which does not
        // compile.
        rows += std::string(rows.empty() ? "" : ",\n") + "        [" + numbers + "]";
    }
    return "{\"left\": " + std::to_string(BoardLayout::boardLeft(side)) + ", \"rows\": [\n" + rows + "\n      ]}";
}

// Left and right, as the scripts name the sides.
template <typename Each>
std::string bySide(Each each)
{
    // Whatever each returns goes in unquoted, so it must already be JSON.
    return "{\"left\": " + each(Side::Left) + ", \"right\": " + each(Side::Right) + "}";
}

// The commas are written by hand: the last member of an object has none, so one added after it
// must bring the comma along.
std::string layout()
{
    using namespace WindowLayout;
    // CounterAt lists the left player first, matching sideIndex: Left gives {"x": 216, "y": 41}.
    const auto counter = [](Side side) { return point(CounterAt[race::sideIndex(side)]); };
    const auto banner = [](Side side) { return point(BannerAt[race::sideIndex(side)]); };
    std::string json = "{\n";
    json += "  \"caption\": " + quoted(Caption) + ",\n";
    json += "  \"client\": " + size(ClientWidth, ClientHeight) + ",\n";
    // Pitch is the step between neighbouring cells, so column 2 starts 2 * 57 = 114 px right of
    // column 0.
    json += "  \"cell\": {\"size\": " + std::to_string(BoardLayout::CellSize) +
            ", \"pitch\": " + std::to_string(BoardLayout::CellPitch) + "},\n";
    json += "  \"boardTop\": " + std::to_string(BoardLayout::BoardTop) + ",\n";
    json += "  \"boards\": {\n    \"left\": " + board(Side::Left) + ",\n    \"right\": " + board(Side::Right) +
            "\n  },\n";
    json += "  \"counters\": " + bySide(counter) + ",\n";
    json += "  \"banners\": " + bySide(banner) + ",\n";
    json += "  \"bannerSize\": " + size(BannerWidth, BannerHeight) + ",\n";
    json += "  \"about\": " + rect(AboutRect) + ",\n";
    json += "  \"colours\": {\n";
    json += "    \"window\": " + colour(WindowLayout::WindowColor) + ",\n";
    json += "    \"cell\": " + colour(race::CellColor) + ",\n";
    json += "    \"hint\": " + colour(race::HintColor) + ",\n";
    json += "    \"found\": " + colour(race::FoundColor) + ",\n";
    json += "    \"lost\": " + colour(race::LostColor) + ",\n";
    json += "    \"number\": " + colour(race::NumberColor) + ",\n";
    json += "    \"black\": " + colour(race::clBlack) + ",\n";
    json += "    \"navy\": " + colour(WindowLayout::clNavy) + ",\n";
    json += "    \"about\": " + colour(WindowLayout::AboutColor) + "\n";
    json += "  }\n}\n";
    return json;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when the file can't be written and 0 on success.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "layout-json");
        return 2;
    }
    const std::string json = layout();
    // Binary: the same bytes on Windows, no carriage returns.
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
    // fclose stands first so that it runs even after a short write. It also flushes buffered
    // bytes, so a full disk may show up only here.
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
