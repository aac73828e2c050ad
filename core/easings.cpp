/*
 * Computes easing curves as stateless functions of one progress value, with Interpolate choosing
 * the function from the stored enum number. Apart from rounding, the curves take 0 to 0 and 1 to
 * 1, so swapping one for another keeps an animation's end points. Several in-out and mirrored
 * forms are built from the simpler curves by scaling or flipping p.
 */
#include "core/easings.h"

#include <cmath>

float Easings::Interpolate(float p, Functions function) {
  // There is no default label, so compilers that check enum switches can point out a curve that
  // has no case.
  switch (function) {
    case Functions::Linear:
      return Linear(p);
    case Functions::QuadraticEaseIn:
      return QuadraticEaseIn(p);
    case Functions::QuadraticEaseOut:
      return QuadraticEaseOut(p);
    case Functions::QuadraticEaseInOut:
      return QuadraticEaseInOut(p);
    case Functions::CubicEaseIn:
      return CubicEaseIn(p);
    case Functions::CubicEaseOut:
      return CubicEaseOut(p);
    case Functions::CubicEaseInOut:
      return CubicEaseInOut(p);
    case Functions::QuarticEaseIn:
      return QuarticEaseIn(p);
    case Functions::QuarticEaseOut:
      return QuarticEaseOut(p);
    case Functions::QuarticEaseInOut:
      return QuarticEaseInOut(p);
    case Functions::QuinticEaseIn:
      return QuinticEaseIn(p);
    case Functions::QuinticEaseOut:
      return QuinticEaseOut(p);
    case Functions::QuinticEaseInOut:
      return QuinticEaseInOut(p);
    case Functions::SineEaseIn:
      return SineEaseIn(p);
    case Functions::SineEaseOut:
      return SineEaseOut(p);
    case Functions::SineEaseInOut:
      return SineEaseInOut(p);
    case Functions::CircularEaseIn:
      return CircularEaseIn(p);
    case Functions::CircularEaseOut:
      return CircularEaseOut(p);
    case Functions::CircularEaseInOut:
      return CircularEaseInOut(p);
    case Functions::ExponentialEaseIn:
      return ExponentialEaseIn(p);
    case Functions::ExponentialEaseOut:
      return ExponentialEaseOut(p);
    case Functions::ExponentialEaseInOut:
      return ExponentialEaseInOut(p);
    case Functions::ElasticEaseIn:
      return ElasticEaseIn(p);
    case Functions::ElasticEaseOut:
      return ElasticEaseOut(p);
    case Functions::ElasticEaseInOut:
      return ElasticEaseInOut(p);
    case Functions::BackEaseIn:
      return BackEaseIn(p);
    case Functions::BackEaseOut:
      return BackEaseOut(p);
    case Functions::BackEaseInOut:
      return BackEaseInOut(p);
    case Functions::BounceEaseIn:
      return BounceEaseIn(p);
    case Functions::BounceEaseOut:
      return BounceEaseOut(p);
    case Functions::BounceEaseInOut:
      return BounceEaseInOut(p);
  }
  return p;  // a number from editor data outside the set
}

float Easings::Linear(float p) { return p; }

float Easings::QuadraticEaseIn(float p) { return p * p; }
// Equals 2p - p * p, so half way gives 0.75.
float Easings::QuadraticEaseOut(float p) { return -(p * (p - 2.f)); }
float Easings::QuadraticEaseInOut(float p) {
  // The halves meet without a jump: at 0.5 both formulas give 0.5.
  return p < 0.5f ? 2.f * p * p : (-2.f * p * p) + (4.f * p) - 1.f;
}

float Easings::CubicEaseIn(float p) { return p * p * p; }
float Easings::CubicEaseOut(float p) {
  // f runs from -1 to 0, and its cube keeps the sign, so adding 1 climbs from 0 to 1; p = 0.5
  // gives 0.875.
  float f = p - 1.f;
  return f * f * f + 1.f;
}
float Easings::CubicEaseInOut(float p) {
  if (p < 0.5f) return 4.f * p * p * p;
  // Rescales the second half so that f again runs from -1 to 0; p = 0.75 gives f = -0.5 and a
  // result of 0.9375.
  float f = 2.f * p - 2.f;
  return 0.5f * f * f * f + 1.f;
}

float Easings::QuarticEaseIn(float p) { return p * p * p * p; }
float Easings::QuarticEaseOut(float p) {
  float f = p - 1.f;
  // A fourth power would lose the sign of f, so one factor is 1 - p, which is -f. At p = 0.5 this
  // gives 1 - 0.0625 = 0.9375.
  return f * f * f * (1.f - p) + 1.f;
}
float Easings::QuarticEaseInOut(float p) {
  if (p < 0.5f) return 8.f * p * p * p * p;
  float f = p - 1.f;
  // The minus in front of the 8 makes up for the even power; at 0.5 the result is -0.5 + 1 = 0.5.
  return -8.f * f * f * f * f + 1.f;
}

float Easings::QuinticEaseIn(float p) { return p * p * p * p * p; }
float Easings::QuinticEaseOut(float p) {
  float f = p - 1.f;
  return f * f * f * f * f + 1.f;
}
float Easings::QuinticEaseInOut(float p) {
  if (p < 0.5f) return 16.f * p * p * p * p * p;
  float f = 2.f * p - 2.f;
  return 0.5f * f * f * f * f * f + 1.f;
}

float Easings::SineEaseIn(float p) { return 1.f - std::cos(p * HALFPI); }
float Easings::SineEaseOut(float p) { return std::sin(p * HALFPI); }
float Easings::SineEaseInOut(float p) { return 0.5f * (1.f - std::cos(p * PI)); }

// p must stay within -1..1, since beyond that the root of a negative number gives NaN. The
// ease-out form accepts 0..2.
float Easings::CircularEaseIn(float p) { return 1.f - std::sqrt(1.f - p * p); }
float Easings::CircularEaseOut(float p) { return std::sqrt((2.f - p) * p); }
float Easings::CircularEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * (p * p)));
  // The product under the root grows from 0 at p = 0.5 to 1 at p = 1, taking the result from 0.5
  // to 1.
  return 0.5f * (std::sqrt(-((2.f * p) - 3.f) * ((2.f * p) - 1.f)) + 1.f);
}

// The power alone would give about 0.001 at p = 0, so the start is returned exactly. The ease-out
// form does the same for its end.
float Easings::ExponentialEaseIn(float p) { return p == 0.f ? p : std::pow(2.f, 10.f * (p - 1.f)); }
float Easings::ExponentialEaseOut(float p) { return p == 1.f ? p : 1.f - std::pow(2.f, -10.f * p); }
float Easings::ExponentialEaseInOut(float p) {
  if (p == 0.f || p == 1.f) return p;
  if (p < 0.5f) return 0.5f * std::pow(2.f, (20.f * p) - 10.f);
  return -0.5f * std::pow(2.f, (-20.f * p) + 10.f) + 1.f;
}

float Easings::ElasticEaseIn(float p) {
  // The sine makes three and a quarter turns while the power grows from about 0.001 to 1, so the
  // swings widen and finish on the peak at 1.
  return std::sin(13.f * HALFPI * p) * std::pow(2.f, 10.f * (p - 1.f));
}
float Easings::ElasticEaseOut(float p) {
  return std::sin(-13.f * HALFPI * (p + 1.f)) * std::pow(2.f, -10.f * p) + 1.f;
}
float Easings::ElasticEaseInOut(float p) {
  if (p < 0.5f)
    return 0.5f * std::sin(13.f * HALFPI * (2.f * p)) * std::pow(2.f, 10.f * ((2.f * p) - 1.f));
  // The 2 inside the brackets becomes 1 after halving, the level around which the swings die out.
  // At p = 0.5 the sine is -1, giving 0.5, where the first half ended.
  return 0.5f *
         (std::sin(-13.f * HALFPI * (2.f * p)) * std::pow(2.f, -10.f * ((2.f * p) - 1.f)) + 2.f);
}

// The sine term pulls the curve below zero first: p = 0.5 gives 0.125 - 0.5 = -0.375.
float Easings::BackEaseIn(float p) { return p * p * p - p * std::sin(p * PI); }
float Easings::BackEaseOut(float p) {
  // Mirrors BackEaseIn through 1 - p, so the dip becomes an overshoot: p = 0.5 gives 1.375.
  float f = 1.f - p;
  return 1.f - (f * f * f - f * std::sin(f * PI));
}
float Easings::BackEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * BackEaseIn(2.f * p);
  return 0.5f * BackEaseOut(2.f * p - 1.f) + 0.5f;
}

float Easings::BounceEaseIn(float p) { return 1.f - BounceEaseOut(1.f - p); }
float Easings::BounceEaseOut(float p) {
  // Four parabolas, each reaching 1 where the next begins: 7.5625 is 2.75 squared, so p = 1 / 2.75
  // gives 1. Later pieces shift p to their own lowest point and add that point's height, so the
  // scale, shifts and offsets must change together.
  if (p < 1.f / 2.75f) return 7.5625f * p * p;
  if (p < 2.f / 2.75f) {
    p -= 1.5f / 2.75f;
    return 7.5625f * p * p + 0.75f;
  }
  if (p < 2.5f / 2.75f) {
    p -= 2.25f / 2.75f;
    return 7.5625f * p * p + 0.9375f;
  }
  p -= 2.625f / 2.75f;
  return 7.5625f * p * p + 0.984375f;
}
float Easings::BounceEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2.f);
  return 0.5f * BounceEaseOut(p * 2.f - 1.f) + 0.5f;
}
