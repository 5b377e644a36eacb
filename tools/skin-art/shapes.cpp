/*
 * Each function returns a Shape closure that gives the signed distance in pixels from a point to
 * the shape's edge: negative inside, zero on the edge, positive outside. Primitives measure to
 * segments, circles or polygon edges and subtract half a width or a rounding to get thickness.
 * Union, Subtract and Intersect combine closures with min and max, so any nesting of them is
 * itself a Shape. AngleAround converts atan2 into the 0 to 360 degree range that Arc uses.
 */
#include "skin-art/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Art {
namespace {

// Degrees to radians.
constexpr float kDegree = std::numbers::pi_v<float> / 180;

// Projects p onto the segment and clamps t to 0…1, so points past an end measure to that end; a
// zero-length segment measures to a. Example: a=(0,0), b=(10,0), p=(15,3) gives t=1.5, clamped to
// 1, distance hypot(5,3)≈5.83.
float SegmentDistance(Point p, Point a, Point b) {
  const float abx = b.x - a.x, aby = b.y - a.y, apx = p.x - a.x, apy = p.y - a.y;
  const float length2 = abx * abx + aby * aby;
  const float t = length2 > 0 ? std::clamp((apx * abx + apy * aby) / length2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(apx - abx * t, apy - aby * t);
}

}  // namespace

float AngleAround(float cx, float cy, float x, float y) {
  // atan2 yields -180…180 degrees; negative results get 360 added, so -90 (straight up on screen)
  // becomes 270.
  const float angle = std::atan2(y - cy, x - cx) / kDegree;
  return angle < 0 ? angle + 360 : angle;
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape RoundedBox(float left, float top, float right, float bottom, float radius) {
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  const float hx = (right - left) / 2, hy = (bottom - top) / 2;
  // The radius is capped at the half sizes so the corners cannot overlap: a 10×4 box asked for
  // radius 5 gets 2.
  radius = std::min({radius, hx, hy});
  return [=](float x, float y) {
    // Folds the point into one quadrant and shifts by the radius, so the inner box's corner sits
    // at the origin.
    const float qx = std::abs(x - cx) - hx + radius, qy = std::abs(y - cy) - hy + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
  };
}

Shape Stroke(Point from, Point to, float width) {
  return [=](float x, float y) { return SegmentDistance({x, y}, from, to) - width / 2; };
}

Shape Polyline(const std::vector<Point>& points, float width) {
  return [=](float x, float y) {
    // With fewer than two points the distance stays infinite and nothing is covered.
    float best = INFINITY;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      best = std::min(best, SegmentDistance({x, y}, points[i], points[i + 1]));
    return best - width / 2;
  };
}

Shape Ring(float cx, float cy, float radius, float width) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - width / 2; };
}

Shape Arc(float cx, float cy, float radius, float width, float start, float sweep) {
  const Point head{cx + radius * std::cos((start + sweep) * kDegree), cy + radius * std::sin((start + sweep) * kDegree)};
  const Point tail{cx + radius * std::cos(start * kDegree), cy + radius * std::sin(start * kDegree)};
  return [=](float x, float y) {
    float along = AngleAround(cx, cy, x, y) - start;
    // Wraps into 0…360: start 350, point at 5 degrees gives along = 15, inside a 20 degree sweep.
    along -= 360 * std::floor(along / 360);
    if (along <= sweep) return std::abs(std::hypot(x - cx, y - cy) - radius) - width / 2;
    // Outside the sweep, the nearer end point gives the round cap.
    return std::min(std::hypot(x - head.x, y - head.y), std::hypot(x - tail.x, y - tail.y)) - width / 2;
  };
}

Shape Polygon(const std::vector<Point>& points, float rounding) {
  return [=](float x, float y) {
    // Distance to the nearest edge, negative when the even-odd rule puts the
    // point inside.
    float best = INFINITY;
    bool inside = false;
    // j trails i, so the last point joins the first and closes the outline.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point a = points[j], b = points[i];
      best = std::min(best, SegmentDistance({x, y}, a, b));
      // Counts edges that a ray towards +x crosses; edges that do not straddle y are skipped,
      // which also avoids dividing by zero on horizontal edges.
      if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return (inside ? -best : best) - rounding;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape from, Shape cut) {
  // Negating cut turns it into its outside, which is then intersected with from.
  return [=](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

}  // namespace Art
