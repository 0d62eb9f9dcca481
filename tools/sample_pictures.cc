/*
 * Draws ten pictures in memory with a small set of filled shapes and returns them paired with file
 * names. Each picture function makes a Picture, sets its palette and then paints through a Canvas,
 * whose shapes store palette indexes, not colours. Later shapes overwrite earlier ones, so the
 * order of the calls is the depth order, from the sky to the foreground. The 256 colour pictures
 * divide the palette into gradients and compute an index from the row or a distance, so moving a
 * gradient means changing the arithmetic that points into it.
 */
#include "tools/sample_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace vlm::tools {

namespace {

constexpr int kEgaWidth = 640;
constexpr int kEgaHeight = 350;
constexpr int kVgaWidth = 320;
constexpr int kVgaHeight = 200;

struct Point {
  double x, y;
};

// A colour the EGA can show exactly: each component 0..3.
Rgb ega(int r, int g, int b) {
  // Four levels spread over a byte: 85 is 255 / 3, so 0..3 become 0, 85, 170 and 255.
  auto level = [](int v) { return static_cast<uint8_t>(v * 85); };
  return Rgb{level(r), level(g), level(b)};
}

// Colours first..first+count-1 of the palette run evenly from one colour to another.
void gradient(Picture& p, int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 makes the last entry exactly the end colour, and a single entry takes
    // the start colour instead of dividing by zero. In comet(), four entries from red 120 to 255
    // give 120, 165, 210 and 255.
    double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    Rgb c{};
    for (int k = 0; k < 3; ++k) {
      c[k] = static_cast<uint8_t>(std::lround(from[k] + (to[k] - from[k]) * t));
    }
    p.palette[static_cast<size_t>(first + i)] = c;
  }
}

// The same numbers on every run, so the generator writes the same files each time.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  int below(int n) {
    // The product wraps at 32 bits, which is well defined for an unsigned type. The shift drops
    // the low bits, which repeat with short periods in a generator of this kind. n must be above
    // zero. Seeded with 7, the first step makes the state 3429651764, shifted 13397077, so
    // below(640) returns 597.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_;
};

// Paints filled shapes into a picture it only refers to, so the picture must outlive the canvas. y
// grows downwards and colours are palette indexes. Every shape reaches the pixels through dot(),
// which clips, so shapes may run past the edges of the picture.
class Canvas {
 public:
  explicit Canvas(Picture& p) : p_(p) {}

  void dot(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < p_.width && y < p_.height) p_.at(x, y) = static_cast<uint8_t>(c);
  }
  // Inclusive corners.
  void rect(int x0, int y0, int x1, int y1, int c) {
    // Corners given in the wrong order make an empty rectangle, not a swapped one; polygon()
    // relies on this for spans too narrow to hold a pixel centre.
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) dot(x, y, c);
    }
  }
  // Rows y0..y1, each in the colour the function gives for it.
  template <typename F>
  void rows(int y0, int y1, F colourOfRow) {
    for (int y = y0; y <= y1; ++y) rect(0, y, p_.width - 1, y, colourOfRow(y));
  }
  void ellipse(double cx, double cy, double rx, double ry, int c) {
    // Truncation may stop short of the lowest row, so the loop goes one row further. The test on
    // dy skips rows outside the ellipse, where the square root would get a negative argument. ry
    // must not be zero.
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y) {
      double dy = (y - cy) / ry;
      if (dy * dy > 1) continue;
      double half = rx * std::sqrt(1 - dy * dy);
      rect(static_cast<int>(std::lround(cx - half)), y, static_cast<int>(std::lround(cx + half)), y,
           c);
    }
  }
  void disc(double cx, double cy, double r, int c) { ellipse(cx, cy, r, r, c); }
  // A filled polygon: every pixel whose centre lies inside (even-odd rule).
  void polygon(const std::vector<Point>& v, int c) {
    double top = v[0].y, bottom = v[0].y;
    for (const Point& q : v) {
      top = std::min(top, q.y);
      bottom = std::max(bottom, q.y);
    }
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
      double sy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < v.size(); ++i) {
        const Point& a = v[i];
        const Point& b = v[(i + 1) % v.size()];
        // Each edge owns its upper end but not its lower one, so an outline passing down through a
        // corner at exactly this height is counted once and the crossings come in pairs.
        // Horizontal edges never match, which also keeps b.y - a.y from being zero.
        if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
          xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Pixel x has its centre at x + 0.5. A span from 2.0 to 5.0 gives ceil(1.5) = 2 and
        // floor(4.5) = 4, so pixels 2, 3 and 4 are filled.
        rect(static_cast<int>(std::ceil(xs[i] - 0.5)), y,
             static_cast<int>(std::floor(xs[i + 1] - 0.5)), y, c);
      }
    }
  }
  void line(double x0, double y0, double x1, double y1, int c, int width = 1) {
    // One step more than the longer axis needs: points lie less than a pixel apart and leave no
    // gap, and a line with equal ends still has a divisor above zero.
    int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // The brush is a square. An even width leans left and up: width 2 covers x - 1..x, width 3
      // covers x - 1..x + 1.
      rect(x - width / 2, y - width / 2, x + (width - 1) / 2, y + (width - 1) / 2, c);
    }
  }
  // Dots scattered over rows y0..y1, in one of the colours given.
  void stars(Random& r, int count, int y0, int y1, std::initializer_list<int> colours) {
    // At least one colour is needed, since below() divides by their number. Dots may fall on each
    // other, so count is an upper limit.
    std::vector<int> cs(colours);
    for (int i = 0; i < count; ++i) {
      dot(r.below(p_.width), y0 + r.below(y1 - y0 + 1),
          cs[static_cast<size_t>(r.below(static_cast<int>(cs.size())))]);
    }
  }
  // A pine: three stacked triangles on a trunk, its foot at (x, foot).
  void pine(double x, double foot, double height, int needles, int trunk) {
    // For height 100 and foot 250 the tiers stand on 240, 213 and 186, with half widths 40, 30 and
    // 20 and tips at 195, 168 and 141. Each tier overlaps the one below, and the top ends 1.09
    // times the height above the foot.
    double w = height * 0.8;
    rect(static_cast<int>(x - height * 0.03), static_cast<int>(foot - height * 0.12),
         static_cast<int>(x + height * 0.03), static_cast<int>(foot), trunk);
    for (int tier = 0; tier < 3; ++tier) {
      double base = foot - height * (0.1 + 0.27 * tier);
      double tip = base - height * 0.45;
      double half = w * (1.0 - 0.25 * tier) / 2;
      polygon({{x - half, base}, {x + half, base}, {x, tip}}, needles);
    }
  }

 private:
  Picture& p_;
};

// A harbour at night: a lighthouse, lit windows on the quay, boats, and the moon on the water.
Picture harbour() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(0, 0, 1), ega(0, 0, 2), ega(0, 1, 2),
                           ega(1, 1, 1), ega(2, 2, 2), ega(3, 3, 3), ega(3, 3, 1),
                           ega(3, 2, 0), ega(2, 1, 0), ega(2, 0, 0), ega(0, 1, 0),
                           ega(3, 3, 2), ega(0, 1, 1), ega(1, 0, 1), ega(1, 1, 3)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 229, [](int y) { return y < 90 ? 0 : y < 170 ? 1 : 2; });
  Random r(7);
  c.stars(r, 160, 0, 170, {6, 7, 5});
  c.disc(520, 70, 30, 12);
  c.rows(230, 349, [](int y) { return y % 7 == 0 ? 2 : 3; });
  // The moon's reflection: dashes centred on the moon's x of 520, widening downwards with an
  // uneven edge. Row 232 gets 8 + 0 + 6 = 14 pixels to each side, row 235 gets 9 and row 238 gets
  // 19.
  for (int y = 232; y < 350; y += 3) {
    int half = 8 + (y - 230) / 3 + (y % 5) * 3;
    c.rect(520 - half, y, 520 + half, y, 12);
  }
  // The quay and its houses.
  c.rect(240, 200, 639, 229, 0);
  const int roofs[] = {180, 165, 190, 172, 185, 160, 178};
  for (int i = 0; i < 7; ++i) {
    int x0 = 250 + i * 55;
    c.rect(x0, roofs[i], x0 + 48, 229, i % 2 ? 4 : 0);
    // No window starts at row 220 or below, so with 7 rows each they end above the quay's last
    // row. In the first house 256 + 188 = 444 divides by 3 and gives colour 8; the neighbour at
    // 270 gets 7.
    for (int wy = roofs[i] + 8; wy < 220; wy += 14) {
      for (int wx = x0 + 6; wx < x0 + 42; wx += 14)
        c.rect(wx, wy, wx + 5, wy + 6, (wx + wy) % 3 ? 7 : 8);
    }
  }
  // The lighthouse and its beam.
  for (int y = 100; y <= 230; ++y) c.rect(80, y, 104, y, (y / 16) % 2 ? 10 : 6);
  c.rect(76, 84, 108, 100, 7);
  c.polygon({{74, 84}, {110, 84}, {92, 70}}, 10);
  c.polygon({{108, 88}, {330, 60}, {330, 120}}, 15);
  // Boats at their moorings.
  const int boatX[] = {130, 330, 440};
  for (int i = 0; i < 3; ++i) {
    double x = boatX[i];
    double y = 250 + i * 22;
    c.polygon({{x, y}, {x + 90, y}, {x + 75, y + 16}, {x + 12, y + 16}}, i == 1 ? 10 : 9);
    c.line(x + 44, y, x + 44, y - 70, 5, 2);
    c.polygon({{x + 47, y - 66}, {x + 47, y - 6}, {x + 84, y - 6}}, 5);
    c.disc(x + 44, y - 72, 2, 7);
  }
  return p;
}

// A sunset over the sea: the sky from violet to orange, the sun on the horizon and its path
// on the water, a headland and birds.
Picture sunset() {
  Picture p(kVgaWidth, kVgaHeight, 256);
  // The palette in bands: 0..99 sky, 100..139 sun, 140..199 water, 200 the silhouettes, 201 the
  // path of light. The index arithmetic below depends on these limits.
  gradient(p, 0, 100, {40, 0, 80}, {255, 130, 40});
  gradient(p, 100, 40, {255, 190, 60}, {255, 255, 210});
  gradient(p, 140, 60, {190, 70, 50}, {10, 10, 40});
  p.palette[200] = {20, 8, 24};
  p.palette[201] = {255, 210, 120};
  Canvas c(p);
  // Stretches the 100 sky colours over 130 rows: row 0 gets 0 and row 129 gets 99. The
  // multiplication must come first, as the integer quotient 99 / 129 is 0.
  c.rows(0, 129, [](int y) { return y * 99 / 129; });
  for (int y = 102; y <= 130; ++y) {
    for (int x = 130; x <= 190; ++x) {
      double d = std::hypot(x - 160.0, y - 130.0) / 28.0;
      if (d <= 1) c.dot(x, y, 139 - static_cast<int>(d * 39));
    }
  }
  c.rows(130, 199, [](int y) { return 140 + (y - 130) * 59 / 69; });
  for (int y = 131; y < 200; y += 2) {
    int half = 30 - (y - 130) / 4 + (y % 6);
    c.rect(160 - half, y, 160 + half, y, 201);
  }
  c.polygon({{230, 130}, {250, 112}, {275, 104}, {300, 96}, {319, 92}, {319, 130}}, 200);
  for (const auto& [bx, by] : {std::pair{60, 40}, std::pair{78, 52}, std::pair{95, 36}}) {
    c.line(bx - 6, by - 3, bx, by, 200);
    c.line(bx, by, bx + 6, by - 3, 200);
  }
  return p;
}

// A salt flat: a pale sky, far mountains and the white crust running to the horizon.
Picture saltflat() {
  Picture p(kVgaWidth, kVgaHeight, 256);
  gradient(p, 0, 80, {60, 110, 200}, {200, 225, 250});
  gradient(p, 100, 80, {205, 205, 195}, {250, 250, 245});
  p.palette[90] = {120, 110, 150};
  p.palette[91] = {160, 150, 185};
  p.palette[180] = {170, 165, 150};
  p.palette[181] = {120, 110, 100};
  Canvas c(p);
  c.rows(0, 119, [](int y) { return y * 79 / 119; });
  c.polygon({{0, 119}, {30, 96}, {60, 104}, {110, 84}, {150, 108}, {180, 100}, {200, 119}}, 90);
  c.polygon({{150, 119}, {210, 90}, {250, 98}, {290, 80}, {319, 92}, {319, 119}}, 91);
  c.rows(120, 199, [](int y) { return 100 + (y - 120) * 79 / 79; });
  for (int i = -8; i <= 8; ++i) c.line(160, 120, 160 + i * 60, 199, 180);
  // The gap grows with the distance below the horizon: rows 128, 131, 134, 138, 143 and so on to
  // 194. The first row must stay at 120 or more, since at 119 the step would be 0 and the loop
  // would not end.
  for (int y = 128; y < 200; y += (y - 116) / 4) c.rect(0, y, 319, y, 180);
  c.line(150, 199, 159, 121, 181, 2);
  c.line(175, 199, 161, 121, 181, 2);
  return p;
}

// A pelican on a post by the sea, its great beak and pouch against the sky.
Picture pelican() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(1, 2, 3), ega(2, 3, 3), ega(0, 1, 2),
                           ega(0, 2, 3), ega(3, 3, 3), ega(2, 2, 2), ega(1, 1, 1),
                           ega(3, 2, 1), ega(3, 3, 1), ega(2, 1, 0), ega(1, 0, 0),
                           ega(3, 3, 2), ega(0, 1, 1), ega(3, 1, 0), ega(2, 2, 3)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 219, [](int y) { return y < 110 ? 1 : 2; });
  c.disc(110, 70, 34, 9);
  c.rows(220, 349, [](int y) { return y < 260 ? 4 : 3; });
  for (int y = 228; y < 350; y += 11) {
    // Each row of crests starts elsewhere, at 36, 53, then 10, so the dashes do not line up in
    // columns.
    for (int x = (y * 7) % 60; x < 640; x += 90) c.rect(x, y, x + 30, y + 1, 5);
  }
  c.rect(400, 230, 430, 349, 10);
  c.rect(396, 226, 434, 234, 11);
  c.ellipse(410, 180, 70, 42, 5);                                // body
  c.polygon({{350, 170}, {300, 200}, {380, 205}}, 6);            // tail
  c.polygon({{440, 160}, {470, 90}, {490, 95}, {462, 168}}, 5);  // neck
  c.disc(486, 86, 18, 5);
  c.polygon({{496, 80}, {600, 118}, {598, 124}, {494, 96}}, 14);  // beak
  c.polygon({{500, 98}, {596, 124}, {540, 150}, {505, 120}}, 8);  // pouch
  c.disc(488, 80, 3, 0);
  c.line(400, 215, 398, 228, 14, 3);
  c.line(425, 215, 428, 228, 14, 3);
  return p;
}

// A steam calliope at the fair: brass pipes on a red wagon, a row of lamps above, at dusk.
Picture calliope() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(1, 0, 1), ega(1, 0, 2), ega(2, 0, 0),
                           ega(3, 1, 1), ega(3, 2, 0), ega(3, 3, 1), ega(3, 3, 3),
                           ega(1, 1, 1), ega(2, 2, 2), ega(0, 1, 0), ega(2, 1, 0),
                           ega(0, 0, 1), ega(3, 3, 2), ega(1, 1, 0), ega(3, 0, 2)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 279, [](int y) { return y < 140 ? 12 : y < 220 ? 2 : 1; });
  Random r(11);
  c.stars(r, 60, 0, 130, {7, 13});
  c.rect(0, 280, 639, 349, 10);
  c.rect(120, 200, 520, 290, 3);
  c.rect(120, 196, 520, 204, 5);
  c.rect(120, 286, 520, 292, 5);
  for (int i = 0; i < 17; ++i) {
    int x = 140 + i * 22;
    // Half a sine wave over the 17 pipes: the outer ones are 60 high. The middle one is 109, not
    // 110, because 3.14159 falls just short of pi and the cast truncates.
    int h = 60 + static_cast<int>(50 * std::sin(i * 3.14159 / 16));
    c.rect(x, 196 - h, x + 14, 196, 5);
    c.rect(x + 3, 196 - h, x + 5, 196, 6);
    c.ellipse(x + 7, 196 - h, 7, 3, 11);
  }
  c.polygon({{110, 80}, {320, 30}, {530, 80}}, 15);
  for (int i = 0; i <= 14; ++i) c.disc(120 + i * 29, 84, 5, i % 2 ? 6 : 13);
  for (int x : {180, 460}) {
    c.disc(x, 300, 34, 11);
    c.disc(x, 300, 26, 0);
    c.disc(x, 300, 8, 5);
    for (int k = 0; k < 8; ++k) {
      double a = k * 3.14159 / 4;
      c.line(x, 300, x + 26 * std::cos(a), 300 + 26 * std::sin(a), 11, 3);
    }
  }
  c.disc(560, 150, 14, 9);
  c.disc(580, 120, 20, 8);
  return p;
}

// A freight train across the hills: the engine's smoke, box cars, the rails.
Picture freight() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(1, 2, 3), ega(2, 3, 3), ega(0, 2, 0),
                           ega(1, 2, 0), ega(2, 1, 0), ega(1, 0, 0), ega(2, 0, 0),
                           ega(1, 1, 1), ega(2, 2, 2), ega(3, 3, 3), ega(3, 3, 1),
                           ega(1, 1, 0), ega(0, 1, 0), ega(3, 2, 1), ega(1, 1, 2)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 349, [](int y) { return y < 120 ? 1 : y < 200 ? 2 : 3; });
  c.polygon(
      {{0, 220}, {120, 150}, {260, 200}, {400, 140}, {560, 190}, {639, 170}, {639, 260}, {0, 260}},
      13);
  c.rect(0, 260, 639, 349, 4);
  c.rect(0, 282, 639, 290, 12);
  for (int x = 0; x < 640; x += 18) c.rect(x, 278, x + 8, 292, 5);
  c.rect(0, 276, 639, 278, 9);
  c.rect(0, 289, 639, 291, 9);
  // Each car is 106 long and its coupling reaches 14 further, exactly to the next start: 160, 280,
  // and the engine at 400.
  const int cars[] = {40, 160, 280};
  for (int i = 0; i < 3; ++i) {
    int x = cars[i];
    c.rect(x, 200, x + 106, 262, i == 1 ? 7 : 5);
    for (int k = x + 10; k < x + 100; k += 16) c.rect(k, 206, k + 2, 256, 6);
    c.rect(x + 106, 250, x + 120, 254, 0);
  }
  c.rect(400, 190, 540, 262, 0);
  c.rect(470, 160, 540, 230, 0);
  c.rect(480, 170, 530, 195, 11);
  c.rect(420, 150, 440, 190, 0);
  c.rect(414, 144, 446, 152, 8);
  c.rect(540, 236, 560, 262, 7);
  for (int x : {60, 120, 180, 240, 300, 360, 420, 460, 500}) {
    c.disc(x + 6, 266, 12, 8);
    c.disc(x + 6, 266, 4, 9);
  }
  const double puffs[][3] = {{430, 120, 16}, {400, 95, 22}, {360, 70, 28}, {300, 52, 32}};
  for (const auto& q : puffs) c.disc(q[0], q[1], q[2], q[2] > 25 ? 9 : 10);
  return p;
}

// A sheriff's star over a desert town at noon: mesas, cacti, the office with its porch.
Picture sheriff() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(1, 2, 3), ega(2, 3, 3), ega(3, 3, 2),
                           ega(3, 2, 1), ega(2, 1, 0), ega(2, 1, 1), ega(3, 1, 0),
                           ega(0, 1, 0), ega(1, 2, 0), ega(3, 3, 1), ega(3, 2, 0),
                           ega(1, 1, 1), ega(2, 2, 2), ega(1, 0, 0), ega(3, 3, 3)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 219, [](int y) { return y < 120 ? 1 : 2; });
  c.disc(560, 60, 30, 10);
  c.polygon({{0, 220}, {20, 150}, {140, 150}, {170, 220}}, 6);
  c.polygon({{360, 220}, {400, 170}, {520, 170}, {560, 220}}, 7);
  c.rows(220, 349, [](int y) { return y < 280 ? 4 : 3; });
  c.rect(200, 150, 420, 290, 5);
  c.rect(190, 140, 430, 152, 14);
  c.rect(200, 240, 420, 246, 14);
  c.rect(290, 200, 330, 290, 0);
  for (int x : {220, 360}) c.rect(x, 190, x + 40, 225, 12);
  for (int x : {200, 300, 410}) c.rect(x, 246, x + 8, 292, 14);
  for (int x : {80, 500, 600}) {
    c.rect(x, 230, x + 12, 320, 8);
    c.rect(x - 22, 260, x, 268, 8);
    c.rect(x - 22, 236, x - 14, 268, 8);
    c.rect(x + 12, 250, x + 32, 258, 9);
    c.rect(x + 24, 226, x + 32, 258, 9);
  }
  // The star: six points around a ring, each ending in a ball.
  const double cx = 310, cy = 80, outer = 58, inner = 30;
  std::vector<Point> star;
  for (int k = 0; k < 12; ++k) {
    // Starts at -90 degrees, which is up as y grows downwards, and steps 30 degrees. Vertex 0 is
    // (310, 22); vertex 1, on the inner radius, is about (328, 54). Even vertices are the tips,
    // which the loop drawing the balls relies on.
    double a = -3.14159 / 2 + k * 3.14159 / 6;
    double rr = k % 2 ? inner : outer;
    star.push_back({cx + rr * std::cos(a) * 1.2, cy + rr * std::sin(a)});
  }
  c.polygon(star, 11);
  for (int k = 0; k < 12; k += 2)
    c.ellipse(star[static_cast<size_t>(k)].x, star[static_cast<size_t>(k)].y, 7, 6, 10);
  c.ellipse(cx, cy, 26, 22, 10);
  c.ellipse(cx, cy, 20, 16, 11);
  return p;
}

// A ferryman poling his boat through the mist of a river at dawn.
Picture ferryman() {
  Picture p(kVgaWidth, kVgaHeight, 256);
  gradient(p, 0, 90, {120, 110, 140}, {235, 200, 190});
  gradient(p, 100, 80, {150, 150, 160}, {40, 50, 70});
  p.palette[190] = {60, 60, 70};
  p.palette[191] = {25, 22, 28};
  p.palette[192] = {215, 215, 220};
  Canvas c(p);
  c.rows(0, 109, [](int y) { return y * 89 / 109; });
  c.polygon({{0, 110},
             {0, 96},
             {40, 92},
             {90, 98},
             {150, 90},
             {220, 96},
             {280, 88},
             {319, 94},
             {319, 110}},
            190);
  c.rows(110, 199, [](int y) { return 100 + (y - 110) * 79 / 89; });
  // Every second pixel, shifted by one on odd rows, gives a checkerboard that lets half of the
  // scene show through as mist. It straddles the waterline at row 110 and comes before the boat,
  // which therefore stays solid.
  for (int y = 104; y < 122; ++y) {
    for (int x = (y % 2); x < 320; x += 2) c.dot(x, y, 192);
  }
  c.polygon({{90, 150}, {210, 150}, {196, 162}, {104, 162}}, 191);
  c.rect(160, 120, 168, 150, 191);
  c.disc(164, 114, 6, 191);
  c.polygon({{156, 108}, {172, 108}, {164, 100}}, 191);
  c.line(150, 96, 190, 196, 191, 2);
  for (int y = 166; y < 200; y += 5) c.rect(100 + (y % 3) * 8, y, 200 - (y % 4) * 6, y, 190);
  return p;
}

// A comet over the hills: a bright head and a long tail fading into a starry sky.
Picture comet() {
  Picture p(kVgaWidth, kVgaHeight, 256);
  gradient(p, 0, 100, {0, 0, 10}, {20, 30, 90});
  gradient(p, 150, 50, {255, 255, 255}, {40, 60, 130});
  gradient(p, 200, 4, {120, 120, 140}, {255, 255, 255});
  p.palette[210] = {5, 8, 5};
  p.palette[211] = {255, 220, 110};
  Canvas c(p);
  c.rows(0, 199, [](int y) { return y / 2; });
  Random r(3);
  c.stars(r, 150, 0, 160, {200, 201, 202, 203});
  // The tail widens and fades with the distance from the head.
  const double hx = 240, hy = 40, ux = -0.894, uy = 0.447, length = 180;
  for (int y = 20; y <= 150; ++y) {
    for (int x = 50; x <= 250; ++x) {
      // (ux, uy) is nearly a unit vector, pointing from the head down to the left. The dot product
      // gives the distance along the tail, the cross product the distance from its axis. Pixel
      // (150, 85) lies on the axis with along at 100.6, so it gets colour 150 + 27 = 177.
      double along = (x - hx) * ux + (y - hy) * uy;
      double across = std::abs((x - hx) * uy - (y - hy) * ux);
      if (along >= 0 && along <= length && across <= 2 + along * 0.12) {
        c.dot(x, y, 150 + static_cast<int>(along / length * 49));
      }
    }
  }
  c.disc(240, 40, 5, 150);
  c.polygon(
      {{0, 199}, {0, 170}, {60, 150}, {130, 168}, {200, 146}, {260, 160}, {319, 152}, {319, 199}},
      210);
  c.rect(90, 150, 110, 166, 210);
  c.polygon({{86, 150}, {114, 150}, {100, 140}}, 210);
  c.rect(97, 154, 102, 159, 211);
  return p;
}

// Hollow pines at night: rows of dark pines under the moon, a band of fog, and two red eyes.
Picture pines() {
  Picture p(kEgaWidth, kEgaHeight, 16);
  const Rgb colours[16] = {ega(0, 0, 0), ega(0, 0, 1), ega(0, 1, 1), ega(0, 1, 0),
                           ega(0, 2, 1), ega(1, 1, 1), ega(2, 2, 2), ega(3, 3, 2),
                           ega(3, 0, 0), ega(1, 0, 0), ega(0, 0, 2), ega(1, 1, 2),
                           ega(2, 2, 3), ega(1, 2, 1), ega(3, 3, 3), ega(1, 0, 1)};
  std::copy(std::begin(colours), std::end(colours), p.palette.begin());
  Canvas c(p);
  c.rows(0, 349, [](int y) { return y < 110 ? 1 : y < 190 ? 10 : 11; });
  Random r(5);
  c.stars(r, 90, 0, 150, {6, 14, 12});
  c.disc(120, 80, 36, 7);
  // A second disc in the colour of the upper sky, 16 to the right and 8 up, cuts the moon to a
  // crescent. It must stay above row 110, where the sky changes colour; it ends at 104.
  c.disc(136, 72, 32, 1);
  for (int i = 0; i < 16; ++i) c.pine(20 + i * 41 + (i % 3) * 7, 250, 120 + (i % 4) * 14, 2, 2);
  for (int y = 236; y < 262; ++y) {
    for (int x = (y % 2); x < 640; x += 2) c.dot(x, y, 5);
  }
  c.rect(0, 300, 639, 349, 0);
  for (int i = 0; i < 9; ++i) c.pine(40 + i * 75 + (i % 2) * 20, 320, 170 + (i % 3) * 20, 3, 0);
  for (int i = 0; i < 4; ++i) c.pine(i * 210 + (i % 2) * 40, 349, 240, 0, 0);
  // The eyes come last, or the black pine at x 420 would cover the right one.
  c.ellipse(330, 300, 5, 3, 8);
  c.ellipse(352, 300, 5, 3, 8);
  return p;
}

}  // namespace

// Draws the whole set anew on each call. The picture functions that use Random seed their own with
// a constant, so their stars do not depend on the order of these lines.
std::vector<SamplePicture> samplePictures() {
  std::vector<SamplePicture> all;
  all.push_back({"HARBOUR.PCX", harbour()});
  all.push_back({"SALTFLAT.PCX", saltflat()});
  all.push_back({"PELICAN.PCX", pelican()});
  all.push_back({"CALLIOPE.PCX", calliope()});
  all.push_back({"SUNSET.PCX", sunset()});
  all.push_back({"FREIGHT.PCX", freight()});
  all.push_back({"SHERIFF.PCX", sheriff()});
  all.push_back({"FERRYMAN.PCX", ferryman()});
  all.push_back({"COMET.PCX", comet()});
  all.push_back({"PINES.PCX", pines()});
  return all;
}

}  // namespace vlm::tools
