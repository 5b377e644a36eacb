// Signed distance fields of the shapes the pictures are made of, in pixel
// coordinates (x right, y down; angles in degrees, 0 along +x, 90 down).
#pragma once
#include <vector>

#include "skin-art/canvas.h"

namespace Art {

struct Point {
  float x, y;
};

Shape Circle(float cx, float cy, float radius);
// The box from (left, top) to (right, bottom) with rounded corners.
Shape RoundedBox(float left, float top, float right, float bottom, float radius);
// A stroke of the given width along a segment, with round ends.
Shape Stroke(Point from, Point to, float width);
// A stroke along a polyline, round joins and ends.
Shape Polyline(const std::vector<Point>& points, float width);
// A circle's outline of the given width.
Shape Ring(float cx, float cy, float radius, float width);
// Part of a ring from `start` through `sweep` degrees (clockwise on screen),
// with round ends.
Shape Arc(float cx, float cy, float radius, float width, float start, float sweep);
// A convex or concave polygon, corners rounded by `rounding` (the shape grows
// by that much).
Shape Polygon(const std::vector<Point>& points, float rounding = 0);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);

// The angle of (x, y) around (cx, cy), 0 … 360.
float AngleAround(float cx, float cy, float x, float y);

}  // namespace Art
