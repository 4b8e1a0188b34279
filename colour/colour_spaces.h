// The colour spaces behind the CSS forms and the CSS reader: the sRGB transfer curve, Oklab,
// CIE Lab, display-p3, HSL, and the CSS gamut mapping that brings any of them into sRGB.
//
// The matrices are CSS Color 4's (its 2021 revision, with the consistent D65 white), so that
// a colour reads here as it reads in a browser. Vectors are (R, G, B), (L, a, b) or (X, Y, Z);
// "sRGB" alone means gamma-encoded sRGB with the gamut 0..1 per channel.
#pragma once

#include "colour/colour_state.h"

#include <array>

namespace pigmora {

using Vec3 = std::array<double, 3>;

// sRGB component, any finite value (mirrored below zero) -> linear light.
double SrgbToLinear(double c);
// Linear-light component, any finite value (mirrored below zero) -> sRGB.
double LinearToSrgb(double c);

// Linear-light sRGB, any finite values -> Oklab (L 0..1 within the sRGB gamut).
Vec3 LinearSrgbToOklab(const Vec3 &rgb);
// Oklab, any finite values -> linear-light sRGB (0..1 each within the gamut).
Vec3 OklabToLinearSrgb(const Vec3 &lab);
// Linear-light display-p3, any finite values -> linear-light sRGB.
Vec3 LinearP3ToLinearSrgb(const Vec3 &p3);
// CIE Lab (D50 white; L 0..100, a and b any finite) -> linear-light sRGB (Bradford to D65).
Vec3 CieLabToLinearSrgb(const Vec3 &lab);
// RGB 0..255 each (others limited to it) -> Oklab.
Vec3 Srgb8ToOklab(const Triple &rgb);

// sRGB, any values (NaN reads as 0) -> RGB 0..255 each: each channel limited to 0..1, then
// round(c * 255) with halves rounded up.
Triple SrgbToSrgb8(const Vec3 &srgb);
// HSL hue in degrees (any finite), saturation 0.. and lightness (any finite) in percent ->
// sRGB, outside 0..1 where lightness or saturation pass 100.
Vec3 HslToSrgb(double hue, double saturation, double lightness);
// HWB hue in degrees (any finite), whiteness and blackness (any finite) in percent -> sRGB;
// whiteness and blackness that add up to 100 or more give a grey.
Vec3 HwbToSrgb(double hue, double whiteness, double blackness);
// One colour given both as sRGB and as Oklab (any finite values) -> RGB 0..255 each, brought
// into the sRGB gamut by CSS Color 4's gamut mapping: Oklab L >= 1 is white, L <= 0 black, an
// in-gamut colour stays, and any other loses Oklch chroma (binary search, JND 0.02) until it
// clips within a just noticeable difference.
Triple GamutMapToSrgb8(const Vec3 &srgb, const Vec3 &oklab);

// What the reader makes of hsl() and oklch() once it has their numbers, shared with the forms
// so that a form can try its digits without writing and reading text.
// Hue in degrees (any finite), saturation (below 0 reads as 0) and lightness (any finite) in
// percent -> RGB 0..255 each, each channel clipped.
Triple HslToSrgb8(double hue, double saturation, double lightness);
// Oklch lightness 0..1 (others limited to it), chroma (below 0 reads as 0), hue in degrees
// (any finite) -> RGB 0..255 each, gamut mapped.
Triple OklchToSrgb8(double lightness, double chroma, double hue);

} // namespace pigmora
