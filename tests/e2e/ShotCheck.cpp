// Checks that a screenshot shows real content. One check per run:
//   shotcheck IMAGE varied MIN_STDDEV
//       the brightness of the whole image varies by at least MIN_STDDEV (0..255): not a blank frame
//   shotcheck IMAGE colour X0 Y0 X1 Y1 RRGGBB TOLERANCE MIN_PERCENT
//       at least MIN_PERCENT % of the region's pixels are within TOLERANCE (0..255, per channel) of
//       the colour: flat UI colours
//   shotcheck IMAGE nocolour X0 Y0 X1 Y1 RRGGBB TOLERANCE MAX_PERCENT
//       at most MAX_PERCENT % of the region's pixels are within TOLERANCE of the colour: something
//       that must not be on screen there
//   shotcheck IMAGE hue X0 Y0 X1 Y1 RRGGBB MIN_PERCENT
//       at least MIN_PERCENT % of the region's pixels have the colour's hue whatever the lighting
//       (same proportions of red, green and blue, not near black): lit 3D surfaces
//   shotcheck IMAGE silhouette BACKGROUND X0 Y0 X1 Y1 TOLERANCE MIN_COVER MAX_OUTSIDE
//       what IMAGE shows over BACKGROUND (the same view without the figure: pixels off by more than
//       TOLERANCE in some channel) fills at least MIN_COVER % of the region, and at most MAX_OUTSIDE %
//       of it lies outside the region: a figure of the expected size in the expected place
//   shotcheck IMAGE differs OTHER BACKGROUND X0 Y0 X1 Y1 TOLERANCE MIN_PERCENT
//       the silhouettes of IMAGE and OTHER over BACKGROUND inside the region differ: at least
//       MIN_PERCENT % of their union is covered by only one of them (two figures of other shapes)
//   shotcheck IMAGE changed OTHER X0 Y0 X1 Y1 TOLERANCE MIN_PERCENT MAX_PERCENT
//       between MIN_PERCENT and MAX_PERCENT % of the region's pixels are off by more than TOLERANCE
//       in some channel from OTHER's: a picture held still (at most a few), or one that moved on
//   shotcheck IMAGE contrast X0 Y0 X1 Y1 RRGGBB TOLERANCE MIN_RATIO
//       text of the colour (its pixels within TOLERANCE of it) stands out from the pixels around it
//       (those within two pixels of a glyph's that are not of its colour): the median of their
//       contrast ratios with the text's colour, as the accessibility guidelines compute it (1 to
//       21), is at least MIN_RATIO, and there is text of that colour in the region at all
// Regions are in percent of the image size, from the top left. Exit 0 when the check holds, 1 when
// it does not, 2 for bad arguments or an unreadable image.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

struct Region {
    int x0, y0, x1, y1;
};

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool colour(const char* text, double rgb[3]) {
    const std::string s = text;
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    for (int k = 0; k < 3; ++k)
        rgb[k] = std::strtol(s.substr(static_cast<std::size_t>(k) * 2, 2).c_str(), nullptr, 16);
    return true;
}

bool region(char** argv, const Image& image, Region& out) {
    double v[4];
    for (int k = 0; k < 4; ++k)
        if (!number(argv[k], v[k]) || v[k] < 0 || v[k] > 100) return false;
    out = {static_cast<int>(v[0] / 100 * image.width), static_cast<int>(v[1] / 100 * image.height),
           static_cast<int>(v[2] / 100 * image.width), static_cast<int>(v[3] / 100 * image.height)};
    return out.x1 > out.x0 && out.y1 > out.y0;
}

template <class Match>
double percentMatching(const Image& image, const Region& r, Match match) {
    long hits = 0, total = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++total)
            if (match(image.at(x, y))) ++hits;
    return total ? 100.0 * static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

bool load(const char* path, Image& image) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "shotcheck: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return true;
}

// Where `image` differs from `background` by more than `tolerance` in any channel.
std::vector<bool> silhouette(const Image& image, const Image& background, double tolerance) {
    std::vector<bool> mask(static_cast<std::size_t>(image.width) * image.height, false);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* a = image.at(x, y);
            const unsigned char* b = background.at(x, y);
            bool off = false;
            for (int k = 0; k < 3; ++k) off = off || std::abs(a[k] - b[k]) > tolerance;
            mask[static_cast<std::size_t>(y) * image.width + x] = off;
        }
    return mask;
}

bool inside(const Region& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// Relative luminance of an sRGB colour (0..255 a channel), as the contrast guidelines define it.
double luminance(const unsigned char* p) {
    double l[3];
    for (int k = 0; k < 3; ++k) {
        const double v = p[k] / 255.0;
        l[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double contrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int usage() {
    std::fprintf(stderr,
                 "usage: shotcheck IMAGE varied MIN_STDDEV\n"
                 "       shotcheck IMAGE colour X0 Y0 X1 Y1 RRGGBB TOLERANCE MIN_PERCENT\n"
                 "       shotcheck IMAGE nocolour X0 Y0 X1 Y1 RRGGBB TOLERANCE MAX_PERCENT\n"
                 "       shotcheck IMAGE hue X0 Y0 X1 Y1 RRGGBB MIN_PERCENT\n"
                 "       shotcheck IMAGE contrast X0 Y0 X1 Y1 RRGGBB TOLERANCE MIN_RATIO\n"
                 "       shotcheck IMAGE silhouette BACKGROUND X0 Y0 X1 Y1 TOLERANCE MIN_COVER MAX_OUTSIDE\n"
                 "       shotcheck IMAGE differs OTHER BACKGROUND X0 Y0 X1 Y1 TOLERANCE MIN_PERCENT\n"
                 "       shotcheck IMAGE changed OTHER X0 Y0 X1 Y1 TOLERANCE MIN_PERCENT MAX_PERCENT\n");
    return 2;
}

int verdict(bool ok, const char* image, const std::string& what) {
    std::printf("%s %s: %s\n", ok ? "pass" : "FAIL", image, what.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    Image image;
    if (!load(argv[1], image)) return 2;

    const std::string check = argv[2];
    char line[256];
    if (check == "varied" && argc == 4) {
        double minimum = 0;
        if (!number(argv[3], minimum)) return usage();
        double sum = 0, squares = 0;
        const double n = static_cast<double>(image.width) * image.height;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const unsigned char* p = image.at(x, y);
                const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                sum += luma;
                squares += luma * luma;
            }
        const double mean = sum / n;
        const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
        std::snprintf(line, sizeof line, "brightness deviation %.1f (at least %.1f)", deviation, minimum);
        return verdict(deviation >= minimum, argv[1], line);
    }
    if ((check == "colour" || check == "nocolour") && argc == 10) {
        Region r{};
        double rgb[3], tolerance = 0, minimum = 0;
        if (!region(argv + 3, image, r) || !colour(argv[7], rgb) || !number(argv[8], tolerance) ||
            !number(argv[9], minimum))
            return usage();
        const double percent = percentMatching(image, r, [&](const unsigned char* p) {
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - rgb[k]) > tolerance) return false;
            return true;
        });
        const bool most = check == "nocolour";
        std::snprintf(line, sizeof line, "%.2f%% of the region is #%s (at %s %.2f%%)", percent, argv[7],
                      most ? "most" : "least", minimum);
        return verdict(most ? percent <= minimum : percent >= minimum, argv[1], line);
    }
    if (check == "contrast" && argc == 10) {
        Region r{};
        double rgb[3], tolerance = 0, minimum = 0;
        if (!region(argv + 3, image, r) || !colour(argv[7], rgb) || !number(argv[8], tolerance) ||
            !number(argv[9], minimum))
            return usage();
        const auto glyph = [&](int x, int y) {
            const unsigned char* p = image.at(x, y);
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - rgb[k]) > tolerance) return false;
            return true;
        };
        const unsigned char text[3] = {static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                                       static_cast<unsigned char>(rgb[2])};
        const double textLuminance = luminance(text);
        std::vector<bool> around(static_cast<std::size_t>(image.width) * image.height, false);
        long glyphs = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                if (!glyph(x, y)) continue;
                ++glyphs;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height || glyph(nx, ny))
                            continue;
                        around[static_cast<std::size_t>(ny) * image.width + nx] = true;
                    }
            }
        std::vector<double> ratios;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (around[static_cast<std::size_t>(y) * image.width + x])
                    ratios.push_back(contrastRatio(textLuminance, luminance(image.at(x, y))));
        double median = 0;
        if (!ratios.empty()) {
            std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2),
                             ratios.end());
            median = ratios[ratios.size() / 2];
        }
        std::snprintf(
            line, sizeof line,
            "text #%s (%ld pixels) against the %zu pixels around it: median contrast %.2f:1 (at least "
            "%.2f:1)",
            argv[7], glyphs, ratios.size(), median, minimum);
        return verdict(glyphs >= 20 && median >= minimum, argv[1], line);
    }
    if (check == "hue" && argc == 9) {
        Region r{};
        double rgb[3], minimum = 0;
        if (!region(argv + 3, image, r) || !colour(argv[7], rgb) || !number(argv[8], minimum)) return usage();
        const double total = rgb[0] + rgb[1] + rgb[2];
        if (total <= 0) return usage();
        const double share[3] = {rgb[0] / total, rgb[1] / total, rgb[2] / total};
        const double percent = percentMatching(image, r, [&](const unsigned char* p) {
            const double sum = p[0] + p[1] + p[2];
            // Shadowed sides keep their hue until they are nearly black.
            if (sum < 0.15 * total || sum < 24) return false;
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] / sum - share[k]) > 0.05) return false;
            return true;
        });
        std::snprintf(line, sizeof line, "%.2f%% of the region has the hue of #%s (at least %.2f%%)", percent,
                      argv[7], minimum);
        return verdict(percent >= minimum, argv[1], line);
    }
    if (check == "silhouette" && argc == 11) {
        Image background;
        Region r{};
        double tolerance = 0, minCover = 0, maxOutside = 0;
        if (!load(argv[3], background)) return 2;
        if (background.width != image.width || background.height != image.height ||
            !region(argv + 4, image, r) || !number(argv[8], tolerance) || !number(argv[9], minCover) ||
            !number(argv[10], maxOutside))
            return usage();
        const std::vector<bool> mask = silhouette(image, background, tolerance);
        long in = 0, out = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (mask[static_cast<std::size_t>(y) * image.width + x]) ++(inside(r, x, y) ? in : out);
        const double area = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
        const double cover = 100.0 * static_cast<double>(in) / area;
        const double outside =
            in + out ? 100.0 * static_cast<double>(out) / static_cast<double>(in + out) : 0.0;
        std::snprintf(
            line, sizeof line,
            "the figure covers %.2f%% of the region (at least %.2f%%), %.2f%% of it outside (at most %.2f%%)",
            cover, minCover, outside, maxOutside);
        return verdict(cover >= minCover && outside <= maxOutside, argv[1], line);
    }
    if (check == "changed" && argc == 11) {
        Image other;
        Region r{};
        double tolerance = 0, minimum = 0, maximum = 0;
        if (!load(argv[3], other)) return 2;
        if (other.width != image.width || other.height != image.height || !region(argv + 4, image, r) ||
            !number(argv[8], tolerance) || !number(argv[9], minimum) || !number(argv[10], maximum))
            return usage();
        long changed = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const unsigned char* a = image.at(x, y);
                const unsigned char* b = other.at(x, y);
                bool off = false;
                for (int k = 0; k < 3; ++k) off = off || std::abs(a[k] - b[k]) > tolerance;
                changed += off;
            }
        const double area = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
        const double percent = area > 0 ? 100.0 * static_cast<double>(changed) / area : 0.0;
        std::snprintf(line, sizeof line, "%.2f%% of the region changed from %s (%.2f%% to %.2f%%)", percent,
                      argv[3], minimum, maximum);
        return verdict(percent >= minimum && percent <= maximum, argv[1], line);
    }
    if (check == "differs" && argc == 11) {
        Image other, background;
        Region r{};
        double tolerance = 0, minimum = 0;
        if (!load(argv[3], other) || !load(argv[4], background)) return 2;
        if (other.width != image.width || other.height != image.height || background.width != image.width ||
            background.height != image.height || !region(argv + 5, image, r) || !number(argv[9], tolerance) ||
            !number(argv[10], minimum))
            return usage();
        const std::vector<bool> a = silhouette(image, background, tolerance);
        const std::vector<bool> b = silhouette(other, background, tolerance);
        long either = 0, one = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
                either += a[i] || b[i];
                one += a[i] != b[i];
            }
        const double percent = either ? 100.0 * static_cast<double>(one) / static_cast<double>(either) : 0.0;
        std::snprintf(line, sizeof line,
                      "%.2f%% of the two silhouettes' union is only one of them vs %s (at least %.2f%%)",
                      percent, argv[3], minimum);
        return verdict(percent >= minimum, argv[1], line);
    }
    return usage();
}
