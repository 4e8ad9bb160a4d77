#pragma once

// Colour, temperature, device-text and version conversions shared by the screens.

#include <QString>
#include <QtGlobal>

// HSL on the screen scale: hue 0..360, saturation and lightness 0..100.
void rgbToHsl(quint8 red, quint8 green, quint8 blue, float &hue, float &saturation, float &lightness);
void hslToRgb(float hue, float saturation, float lightness, quint8 &red, quint8 &green, quint8 &blue);

// HSL on the device scale used by the colour lights: each 0..240.
void rgbToHsl240(quint8 red, quint8 green, quint8 blue, float &hue, float &saturation, float &lightness);
void hsl240ToRgb(float hue, float saturation, float lightness, quint8 &red, quint8 &green, quint8 &blue);

// Rounded to the nearest degree, halves away from zero.
int fahrenheitToCelsius(int fahrenheit);
int celsiusToFahrenheit(int celsius);

// Copies a text field of a device reply into a zeroed buffer of at least
// `length` bytes. A field of all 0xFF is unset and copies nothing. With
// printableOnly the copy stops at the first byte outside 32..126 and its index
// is returned; otherwise 0.
int copyDeviceText(quint8 *out, const quint8 *source, int length, bool printableOnly);

// Eight non-empty groups separated by "-" (a trailing dash is allowed).
bool isValidGatewayId(const QString &text);

bool isDigitChar(quint8 byte);

// The first "digits.digit[digit]" number in a firmware text ("V1.02" -> 1.02,
// "10.5" -> 10.5); 0 when there is none.
float parseFirmwareVersion(const QString &text);
