/*
 * Turns 8-bit RGBA into a palette of at most 256 RGBA entries plus one index per pixel.
 * ExactPalette keeps every colour unchanged when there are few enough. Otherwise QuantizedPalette
 * builds a histogram of non-transparent colours and splits it by median cut in premultiplied
 * space. It then refines the centres over a few nearest-centre rounds and maps each colour to its
 * nearest centre. Fully transparent pixels share one extra clear entry at the end.
 */
#include "skin-art/palette.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

namespace Art {
namespace {

constexpr size_t kMaxEntries = 256;
constexpr int kRefinements = 8;

using Colour = std::array<double, 4>;  // premultiplied r, g, b and alpha, 0..255

// Packs a pixel's four bytes as RRGGBBAA, so distinct keys are distinct colours.
uint32_t Key(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Premultiplying makes colours at low alpha lie close together whatever their hue.
Colour Premultiplied(uint32_t key) {
  const double alpha = key & 0xFF;
  return {double(key >> 24) * alpha / 255, double(key >> 16 & 0xFF) * alpha / 255,
          double(key >> 8 & 0xFF) * alpha / 255, alpha};
}

double Distance(const Colour& a, const Colour& b) {
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

struct Weighted {
  uint32_t key;
  Colour colour;
  double count;
};

Colour Mean(const std::vector<Weighted>& colours) {
  Colour sum{};
  double total = 0;
  for (const Weighted& c : colours) {
    for (int i = 0; i < 4; ++i) sum[i] += c.colour[i] * c.count;
    total += c.count;
  }
  for (double& v : sum) v /= total;
  return sum;
}

// The weighted spread of a box along its widest channel, and that channel.
std::pair<double, int> Spread(const std::vector<Weighted>& box) {
  // Sums the weighted squared deviations per channel; ties keep the earlier channel, and a box of
  // one colour gives 0 on channel 0.
  const Colour mean = Mean(box);
  std::pair<double, int> widest{0, 0};
  for (int axis = 0; axis < 4; ++axis) {
    double spread = 0;
    for (const Weighted& c : box) spread += c.count * (c.colour[axis] - mean[axis]) * (c.colour[axis] - mean[axis]);
    if (spread > widest.first) widest = {spread, axis};
  }
  return widest;
}

std::vector<Colour> MedianCut(std::vector<Weighted> colours, size_t entries) {
  std::vector<std::vector<Weighted>> boxes{std::move(colours)};
  while (boxes.size() < entries) {
    size_t widest = 0;
    std::pair<double, int> best{0, 0};
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A single-colour box cannot be split, so it counts as spread 0.
      const auto spread = boxes[i].size() > 1 ? Spread(boxes[i]) : std::pair<double, int>{0, 0};
      if (spread.first > best.first) {
        best = spread;
        widest = i;
      }
    }
    if (best.first == 0) break;  // every box holds one colour
    std::vector<Weighted>& box = boxes[widest];
    const int axis = best.second;
    // Sorts along the chosen channel, breaking ties by key, so the split is the same on every run.
    std::sort(box.begin(), box.end(), [axis](const Weighted& a, const Weighted& b) {
      return a.colour[axis] != b.colour[axis] ? a.colour[axis] < b.colour[axis] : a.key < b.key;
    });
    const double half = std::accumulate(box.begin(), box.end(), 0.0,
                                        [](double sum, const Weighted& c) { return sum + c.count; }) / 2;
    // The cut stops before the running count would pass half the box's weight, and it is held
    // between 1 and size - 1 so both halves keep a colour. Counts 1, 1, 2 give half 2 and cut 2,
    // splitting {1, 1} from {2}.
    size_t cut = 1;
    for (double seen = box[0].count; cut < box.size() - 1 && seen + box[cut].count <= half; ++cut)
      seen += box[cut].count;
    std::vector<Weighted> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
    box.resize(cut);
    boxes.push_back(std::move(upper));
  }
  std::vector<Colour> centres;
  for (const auto& box : boxes) centres.push_back(Mean(box));
  return centres;
}

size_t Nearest(const std::vector<Colour>& centres, const Colour& colour) {
  size_t best = 0;
  for (size_t i = 1; i < centres.size(); ++i)
    if (Distance(centres[i], colour) < Distance(centres[best], colour)) best = i;
  return best;
}

uint8_t Channel(double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

}  // namespace

std::optional<IndexedPicture> ExactPalette(const std::vector<uint8_t>& rgba) {
  IndexedPicture picture;
  std::map<uint32_t, uint8_t> known;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    auto found = known.find(Key(&rgba[i]));
    if (found == known.end()) {
      // A 257th distinct colour means no exact palette exists.
      if (known.size() == kMaxEntries) return std::nullopt;
      found = known.emplace(Key(&rgba[i]), static_cast<uint8_t>(known.size())).first;
      picture.palette.insert(picture.palette.end(), &rgba[i], &rgba[i] + 4);
    }
    picture.indices.push_back(found->second);
  }
  return picture;
}

IndexedPicture QuantizedPalette(const std::vector<uint8_t>& rgba) {
  if (auto exact = ExactPalette(rgba)) return *exact;
  std::map<uint32_t, double> histogram;
  bool transparent = false;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i + 3] == 0)
      transparent = true;
    else
      histogram[Key(&rgba[i])] += 1;
  }
  std::vector<Weighted> colours;
  for (const auto& [key, count] : histogram) colours.push_back({key, Premultiplied(key), count});

  // One entry is held back for the clear entry when any pixel is fully transparent, so the palette
  // never exceeds 256 entries.
  std::vector<Colour> centres = MedianCut(colours, kMaxEntries - (transparent ? 1 : 0));
  // Each round moves every centre to the weighted mean of the colours nearest to it; a centre that
  // wins no colours stays where it was.
  for (int round = 0; round < kRefinements; ++round) {
    std::vector<Colour> sums(centres.size(), Colour{});
    std::vector<double> weights(centres.size(), 0);
    for (const Weighted& c : colours) {
      const size_t nearest = Nearest(centres, c.colour);
      for (int i = 0; i < 4; ++i) sums[nearest][i] += c.colour[i] * c.count;
      weights[nearest] += c.count;
    }
    for (size_t i = 0; i < centres.size(); ++i)
      if (weights[i] > 0)
        for (int k = 0; k < 4; ++k) centres[i][k] = sums[i][k] / weights[i];
  }

  IndexedPicture picture;
  for (const Colour& centre : centres) {
    const double alpha = std::max(centre[3], 1.0);  // a covering entry stays covering
    // Converts the centre back to straight colour; Channel rounds to nearest and clamps to 0..255.
    picture.palette.insert(picture.palette.end(), {Channel(centre[0] * 255 / alpha), Channel(centre[1] * 255 / alpha),
                                                   Channel(centre[2] * 255 / alpha), Channel(alpha)});
  }
  // The clear entry's index follows the last centre, so it is at most 255 when transparent pixels
  // exist, since only 255 centres were asked for then.
  const uint8_t clear = static_cast<uint8_t>(centres.size());
  if (transparent) picture.palette.insert(picture.palette.end(), {0, 0, 0, 0});
  std::map<uint32_t, uint8_t> chosen;
  // The nearest centre is worked out once per distinct colour, then looked up for each pixel.
  for (const Weighted& c : colours) chosen[c.key] = static_cast<uint8_t>(Nearest(centres, c.colour));
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    picture.indices.push_back(rgba[i + 3] == 0 ? clear : chosen[Key(&rgba[i])]);
  return picture;
}

}  // namespace Art
