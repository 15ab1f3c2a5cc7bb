#include "checks/sheet_compare.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "common/text_encoding.h"
#include "documents/page_compose.h"
#include "documents/pdf_font.h"
#include "documents/pdf_layout.h"
#include "documents/sheet_code.h"
#include "sampling/page_shape.h"

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// Sheet points (from the top-left) to image pixels.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    Point map(Point p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    double scale() const { return std::sqrt(std::abs(a * e - b * d)); }
};

// The least-squares affine map taking `from` to `to`, each pair weighted.
bool fit_affine(const std::vector<Point>& from, const std::vector<Point>& to,
                const std::vector<double>& weight, Affine& map) {
    double m[3][3] = {}, rx[3] = {}, ry[3] = {};
    for (size_t k = 0; k < from.size(); ++k) {
        const double v[3] = {from[k].x, from[k].y, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] += weight[k] * v[i] * v[j];
            rx[i] += weight[k] * v[i] * to[k].x;
            ry[i] += weight[k] * v[i] * to[k].y;
        }
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::abs(det) < 1e-9)
        return false;
    // Cramer's rule, column by column.
    const auto solve = [&](const double r[3], double out[3]) {
        for (int col = 0; col < 3; ++col) {
            double t[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    t[i][j] = j == col ? r[i] : m[i][j];
            out[col] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                        t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                        t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                       det;
        }
    };
    double px[3], py[3];
    solve(rx, px);
    solve(ry, py);
    map = {px[0], px[1], px[2], py[0], py[1], py[2]};
    return true;
}

// A grey raster, 255 paper and 0 ink.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
    Raster(int w, int h, float fill)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    float& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The sheet's own glyphs at the scan's size, drawn by FreeType from the
// font the PDF embeds.
class Glyphs {
public:
    Glyphs(double pixels_per_em) {
        if (FT_Init_FreeType(&m_library) != 0)
            return;
        const std::string_view file = pdf_font_face(false).file;
        if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(file.data()),
                               static_cast<FT_Long>(file.size()), 0, &m_face) != 0)
            return;
        m_ready =
            FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(pixels_per_em * 64), 72, 72) == 0;
    }
    ~Glyphs() {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;
    bool ready() const { return m_ready; }

    // Draws `c` into `r` with its pen at x and its baseline at y.
    void draw(char32_t c, double pen_x, double baseline, Raster& r) {
        if (c == U' ' || !m_ready || FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0)
            return;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = static_cast<int>(std::lround(pen_x)) + slot->bitmap_left;
        const int top = static_cast<int>(std::lround(baseline)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= r.width || y >= r.height)
                    continue;
                const float ink = bitmap.buffer[row * bitmap.pitch + col];
                r.at(x, y) = std::min(r.at(x, y), 255.0f - ink);
            }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    bool m_ready = false;
};

// The scan under a part of the sheet, `margin` pixels more on every side,
// sampled in sheet space at `scale` pixels a point.
Raster sampled(const GreyImage& image, const Affine& map, Point origin, int width, int height,
               int margin, double scale) {
    Raster r(width + 2 * margin, height + 2 * margin, 255);
    for (int v = 0; v < r.height; ++v)
        for (int u = 0; u < r.width; ++u) {
            const Point p = map.map(
                {origin.x + (u - margin + 0.5) / scale, origin.y + (v - margin + 0.5) / scale});
            const double x = p.x - 0.5, y = p.y - 0.5;
            const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
            if (x0 < 0 || y0 < 0 || x0 + 1 >= image.width || y0 + 1 >= image.height)
                continue;
            const double fx = x - x0, fy = y - y0;
            const auto px = [&](int xx, int yy) {
                return static_cast<double>(
                    image.pixels[static_cast<size_t>(yy) * image.width + xx]);
            };
            r.at(u, v) =
                static_cast<float>((px(x0, y0) * (1 - fx) + px(x0 + 1, y0) * fx) * (1 - fy) +
                                   (px(x0, y0 + 1) * (1 - fx) + px(x0 + 1, y0 + 1) * fx) * fy);
        }
    return r;
}

// The normalised correlation of `want` with the part of `scan` whose
// top-left corner is at (dx, dy), over the columns [from, to) of `want`;
// 0 where either is flat.
double correlation(const Raster& want, const Raster& scan, int dx, int dy, int from, int to) {
    double sw = 0, ss = 0, sww = 0, sss = 0, sws = 0;
    int n = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = from; x < to; ++x) {
            const double w = want.at(x, y), s = scan.at(x + dx, y + dy);
            sw += w;
            ss += s;
            sww += w * w;
            sss += s * s;
            sws += w * s;
            ++n;
        }
    if (n == 0)
        return 0;
    const double vw = sww - sw * sw / n, vs = sss - ss * ss / n;
    if (vw <= 1e-6 || vs <= 1e-6)
        return 0;
    return (sws - sw * ss / n) / std::sqrt(vw * vs);
}

// `r` shrunk by `f` each way, each pixel the mean of those it covers.
Raster shrunk(const Raster& r, int f) {
    Raster small(r.width / f, r.height / f, 255);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            float sum = 0;
            for (int v = 0; v < f; ++v)
                for (int u = 0; u < f; ++u)
                    sum += r.at(x * f + u, y * f + v);
            small.at(x, y) = sum / static_cast<float>(f * f);
        }
    return small;
}

struct Found {
    double score = -1;
    int dx = 0; // where `want` stands in `scan`, whose margin is the search's radius
    int dy = 0;
};

// The best place of `want` within [x0, x1] x [y0, y1] of `scan`.
Found best_within(const Raster& want, const Raster& scan, int x0, int x1, int y0, int y1) {
    Found found;
    for (int dy = y0; dy <= y1; ++dy)
        for (int dx = x0; dx <= x1; ++dx) {
            const double c = correlation(want, scan, dx, dy, 0, want.width);
            if (c > found.score)
                found = {c, dx, dy};
        }
    return found;
}

// Where `want` stands in `scan` (sampled `radius` pixels wider on every
// side): a wide search first at a quarter of the size, then pixel by pixel
// around what it found.
Found best_place(const Raster& want, const Raster& scan, int radius) {
    constexpr int kFine = 6;
    if (radius <= kFine)
        return best_within(want, scan, 0, 2 * radius, 0, 2 * radius);
    constexpr int kShrink = 4;
    const Found coarse = best_within(shrunk(want, kShrink), shrunk(scan, kShrink), 0,
                                     2 * radius / kShrink, 0, 2 * radius / kShrink);
    const auto around = [&](int at) {
        return std::pair<int, int>(std::max(0, at * kShrink - kShrink),
                                   std::min(2 * radius, at * kShrink + kShrink));
    };
    const auto [x0, x1] = around(coarse.dx);
    const auto [y0, y1] = around(coarse.dy);
    return best_within(want, scan, x0, x1, y0, y1);
}

// The standard deviation of `r`'s part at (x, y), `w` by `h`.
double spread(const Raster& r, int x, int y, int w, int h) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int v = y; v < y + h; ++v)
        for (int u = x; u < x + w; ++u) {
            const double p = r.at(u, v);
            sum += p;
            squares += p * p;
            ++n;
        }
    if (n == 0)
        return 0;
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// Whether a part of the scan holds no ink to speak of beside the line's.
bool flat(const Raster& r, int x, int y, int w, int h, double line_spread) {
    return spread(r, x, y, w, h) < 0.2 * line_spread;
}

// A glyph whose correlation with the genuine one reaches this is that glyph:
// no other figure of the font comes so near it.
constexpr double kSure = 0.9;

// One line of entries: where it stands and what the seed gives there.
struct EntryLine {
    int line = 0;                     // 0-based, of the page
    int first_entry = 0;              // 0-based, of the page
    std::vector<std::string> entries; // each cell's checked characters
};

constexpr char32_t kCandidates[] = {U'0', U'1', U'2', U'3', U'4', U'5',
                                    U'6', U'7', U'8', U'9', U'X', U'*'};

} // namespace

SheetComparison compare_scanned_sheet(const GreyImage& image, const SheetCheck& check,
                                      const int corners[4][2]) {
    SheetComparison result;
    if (check.verdict != SheetVerdict::Genuine || check.code.request.lists.empty()) {
        result.why_not = "its code is not genuine";
        return result;
    }
    const DocumentRequest& request = check.code.request;
    const OutputOptions& options = request.options;
    const PdfGeometry g = pdf_geometry(options);
    PreparedDocument prepared;
    if (!prepare_document(request, prepared).empty()) {
        result.why_not = "its list cannot be written";
        return result;
    }
    const ListParameters& list = prepared.lists.front();
    // The code's place on the genuine sheet, and in the image. Its size is
    // that of the text read, which a code whose IDs were cut does not give
    // again.
    const SheetCodePlace place =
        sheet_code_place(g, sheet_code_modules(check.text).size, check.page);
    std::vector<Point> from = {{place.symbol.left, place.symbol.top},
                               {place.symbol.right, place.symbol.top},
                               {place.symbol.right, place.symbol.bottom},
                               {place.symbol.left, place.symbol.bottom}};
    std::vector<Point> to;
    for (int k = 0; k < 4; ++k)
        to.push_back({static_cast<double>(corners[k][0]), static_cast<double>(corners[k][1])});
    std::vector<double> weight(4, 1.0);
    Affine map;
    // Fewer than 72 or more than 1800 dots an inch: no scan or photo of a
    // sheet, and the page laid over it would be too coarse or too large.
    if (!fit_affine(from, to, weight, map) || map.scale() < 1) {
        result.why_not = "its code is too small in the image to lay the page over it";
        return result;
    }
    if (map.scale() > 25) {
        result.why_not = "its code is larger in the image than a scan of 1800 dots an inch gives";
        return result;
    }
    // The page's entries, line by line.
    const PageShape shape = page_shape(list.kind, options);
    const int per_line = shape.entries_per_line;
    const int width =
        list.kind == ListKind::Srs ? srs_entry_width() : three_p_entry_width(options.writing_space);
    // The number and its mark; a 3P entry's writing space is the crew's.
    const int checked = list.kind == ListKind::Srs ? 5 : 7;
    const int first_line = list.kind == ListKind::Srs ? 4 : 5;
    const int64_t on_page = list_entries_on_page(list.entry_count, shape.entries_per_page,
                                                 static_cast<int32_t>(check.code.pages),
                                                 static_cast<int32_t>(check.code.page));
    const std::vector<std::string> lines = text_page_lines(check.page);
    std::vector<EntryLine> entry_lines;
    for (int64_t k = 0; k < on_page; k += per_line) {
        EntryLine line;
        line.line = first_line + static_cast<int>(k / per_line);
        line.first_entry = static_cast<int>(k);
        const std::string text = line.line < static_cast<int>(lines.size())
                                     ? lines[static_cast<size_t>(line.line)]
                                     : std::string();
        for (int64_t e = k; e < std::min<int64_t>(on_page, k + per_line); ++e) {
            std::string cell =
                text.substr(std::min(text.size(), static_cast<size_t>((e - k) * width)),
                            static_cast<size_t>(checked));
            cell.resize(static_cast<size_t>(checked), ' ');
            line.entries.push_back(cell);
        }
        entry_lines.push_back(std::move(line));
    }

    const double scale = map.scale(); // image pixels a point
    Glyphs glyphs(g.font_size * scale);
    if (!glyphs.ready()) {
        result.why_not = "the sheet's font could not be drawn";
        return result;
    }
    const double advance = g.advance * scale;
    const double ascent = kPdfFontAscent * g.font_size;
    const int height =
        static_cast<int>(std::ceil((kPdfFontAscent + kPdfFontDescent) * g.font_size * scale)) + 2;
    // A line's expected drawing, its checked cells only.
    const auto drawn = [&](const EntryLine& line, int& line_width) {
        line_width = static_cast<int>(std::ceil(
            (static_cast<int>(line.entries.size()) - 1) * width * advance + checked * advance));
        Raster r(line_width, height, 255);
        for (size_t e = 0; e < line.entries.size(); ++e)
            for (int i = 0; i < checked; ++i)
                glyphs.draw(static_cast<unsigned char>(line.entries[e][static_cast<size_t>(i)]),
                            (static_cast<double>(e) * width + i) * advance, ascent * scale + 1, r);
        return r;
    };
    const auto origin_of = [&](const EntryLine& line) {
        return Point{g.left, g.first_baseline + line.line * g.line_height - ascent - 1 / scale};
    };
    // A page cut off in the image is not read: its missing entries would
    // count as differences.
    for (const EntryLine& line : entry_lines) {
        int line_width = 0;
        drawn(line, line_width);
        const Point origin = origin_of(line);
        const double bottom = origin.y + height / scale;
        for (const Point corner :
             {origin, Point{origin.x + line_width / scale, origin.y}, Point{origin.x, bottom},
              Point{origin.x + line_width / scale, bottom}}) {
            const Point at = map.map(corner);
            if (at.x < 0 || at.y < 0 || at.x >= image.width || at.y >= image.height) {
                result.why_not = "the page is not whole in the image: its line " +
                                 std::to_string(line.line + 1) + " lies outside it";
                return result;
            }
        }
    }
    // The lines nearest the code first: each found where the code and the
    // lines before it say, and the map fitted again, so the page is laid
    // over a photo taken at a slant. The code is small beside the page, so
    // a pixel off at its corners is many pixels off across the sheet: a
    // line far from all that was found is looked for further afield.
    std::vector<size_t> order(entry_lines.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = order.size() - 1 - k;
    for (const size_t k : order) {
        int line_width = 0;
        const Raster want = drawn(entry_lines[k], line_width);
        const Point origin = origin_of(entry_lines[k]);
        const Point middle{origin.x + want.width / 2.0 / scale,
                           origin.y + want.height / 2.0 / scale};
        double nearest = 1e18;
        for (const Point& known : from)
            nearest = std::min(nearest, std::hypot(known.x - middle.x, known.y - middle.y));
        const int radius = static_cast<int>(std::clamp(6 + 0.03 * nearest * scale, 6.0, 120.0));
        const Raster scan = sampled(image, map, origin, want.width, want.height, radius, scale);
        const Found found = best_place(want, scan, radius);
        if (found.score < 0.5)
            continue;
        // Both ends of the line, where it was found.
        for (const double end : {0.0, static_cast<double>(want.width)}) {
            const Point sheet{origin.x + end / scale, origin.y + want.height / 2.0 / scale};
            from.push_back(sheet);
            to.push_back(map.map(
                {sheet.x + (found.dx - radius) / scale, sheet.y + (found.dy - radius) / scale}));
            weight.push_back(found.score);
        }
        fit_affine(from, to, weight, map);
    }

    // Every entry read where its line now stands.
    for (const EntryLine& line : entry_lines) {
        int line_width = 0;
        const Raster want = drawn(line, line_width);
        // Two pixels either way for the line, and one more for each
        // character within it.
        constexpr int kNear = 3;
        const Raster scan =
            sampled(image, map, origin_of(line), want.width, want.height, kNear, scale);
        double best = -1;
        int bx = kNear, by = kNear;
        for (int dy = 1; dy < 2 * kNear; ++dy)
            for (int dx = 1; dx < 2 * kNear; ++dx) {
                const double c = correlation(want, scan, dx, dy, 0, want.width);
                if (c > best) {
                    best = c;
                    bx = dx;
                    by = dy;
                }
            }
        // How far the scan's ink stands from its paper along the line.
        const double line_spread = spread(scan, bx, by, want.width, want.height);
        for (size_t e = 0; e < line.entries.size(); ++e) {
            ++result.entries;
            const std::string& genuine = line.entries[e];
            std::string printed = genuine;
            for (int i = 0; i < checked; ++i) {
                const double pen = (static_cast<double>(e) * width + i) * advance;
                const int from_x = static_cast<int>(std::floor(pen));
                const int to_x = std::min(want.width, static_cast<int>(std::ceil(pen + advance)));
                // Each candidate drawn in this character's place alone, and
                // held a pixel either way.
                const auto score = [&](char32_t c) {
                    Raster one(to_x - from_x, want.height, 255);
                    glyphs.draw(c, pen - from_x, ascent * scale + 1, one);
                    double top = -1;
                    for (int sy = -1; sy <= 1; ++sy)
                        for (int sx = -1; sx <= 1; ++sx)
                            top = std::max(top, correlation(one, scan, bx + sx + from_x, by + sy, 0,
                                                            one.width));
                    return top;
                };
                const char expected = genuine[static_cast<size_t>(i)];
                // A glyph that matches the genuine one closely is taken
                // without trying the others (no other figure of the font
                // comes near); a blank place without ink is left.
                double expected_score = 0;
                if (expected != ' ') {
                    expected_score = score(static_cast<unsigned char>(expected));
                    if (expected_score >= kSure)
                        continue;
                } else if (flat(scan, bx + from_x, by, to_x - from_x, want.height, line_spread)) {
                    continue;
                }
                char32_t read = U' ';
                double read_score = 0;
                for (const char32_t c : kCandidates) {
                    const double s =
                        c == static_cast<unsigned char>(expected) ? expected_score : score(c);
                    if (s > read_score) {
                        read_score = s;
                        read = c;
                    }
                }
                if (expected == ' ') {
                    // Ink where the page has none counts only when it reads
                    // as a figure of the font: a crew's tick is no digit.
                    if (read_score >= 0.7)
                        printed[static_cast<size_t>(i)] = static_cast<char>(read);
                    continue;
                }
                if (read != static_cast<unsigned char>(expected) && read_score >= 0.5 &&
                    read_score - expected_score >= 0.15)
                    printed[static_cast<size_t>(i)] = static_cast<char>(read);
                else if (expected_score < 0.25)
                    printed[static_cast<size_t>(i)] = '?';
            }
            if (printed != genuine) {
                EntryDifference d;
                // Only glyphs none of the font's: a stain or a mark over
                // them, not a figure printed otherwise.
                d.unreadable = true;
                for (size_t i = 0; i < printed.size(); ++i)
                    d.unreadable = d.unreadable && (printed[i] == genuine[i] || printed[i] == '?');
                d.line = line.line + 1;
                d.entry = line.first_entry + static_cast<int>(e) + 1;
                const auto trimmed = [](std::string s) {
                    s.erase(0, s.find_first_not_of(' '));
                    s.erase(s.find_last_not_of(' ') + 1);
                    return s;
                };
                d.printed = trimmed(printed);
                d.genuine = trimmed(genuine);
                result.differences.push_back(std::move(d));
            }
        }
    }
    result.compared = true;
    return result;
}
