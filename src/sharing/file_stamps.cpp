#include "sharing/file_stamps.h"

#include <cstdio>

namespace tintora {
namespace {

constexpr std::string_view kShareSuffix = "_My Shared Art";
constexpr std::string_view kPng = ".png";

// Two digits of a field that is always within 0..99 here; the modulo keeps
// a value out of range (a hand-made std::tm) from widening the name.
int Two(int v) { return ((v % 100) + 100) % 100; }

// Whether `stem` is "dd-MM-yyyy_HH:mm:ss" and the share suffix, as
// ShareFileStem writes it: digits where the stamp has digits, its
// separators elsewhere.
bool IsStampedShareStem(std::string_view stem) {
  constexpr std::string_view kStampShape = "00-00-0000_00:00:00";
  if (stem.size() != kStampShape.size() + kShareSuffix.size() || !stem.ends_with(kShareSuffix)) return false;
  for (std::size_t i = 0; i < kStampShape.size(); ++i) {
    const bool digit = stem[i] >= '0' && stem[i] <= '9';
    if (kStampShape[i] == '0' ? !digit : stem[i] != kStampShape[i]) return false;
  }
  return true;
}

}  // namespace

std::string GalleryStamp(const std::tm& t) {
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char out[32];
  std::snprintf(out, sizeof out, "%02d-%02d-%02d_%02d-%02d-%02d", Two(hour12), Two(t.tm_min), Two(t.tm_sec),
                Two(t.tm_mday), Two(t.tm_mon + 1), Two(t.tm_year + 1900));
  return out;
}

std::string GalleryFileStem(const std::tm& local) { return "My Art " + GalleryStamp(local); }

std::string ShareStamp(const std::tm& t) {
  const int year = ((t.tm_year + 1900) % 10000 + 10000) % 10000;
  char out[32];
  std::snprintf(out, sizeof out, "%02d-%02d-%04d_%02d:%02d:%02d", Two(t.tm_mday), Two(t.tm_mon + 1), year,
                Two(t.tm_hour), Two(t.tm_min), Two(t.tm_sec));
  return out;
}

std::string ShareFileStem(const std::tm& local) { return ShareStamp(local) + std::string(kShareSuffix); }

bool IsShareFileName(std::string_view name) {
  if (!name.ends_with(kPng)) return false;
  name.remove_suffix(kPng.size());
  if (IsStampedShareStem(name)) return true;
  // "... (N)": a numbered copy of a taken name.
  if (!name.ends_with(')')) return false;
  const std::size_t open = name.rfind(" (");
  if (open == std::string_view::npos || open + 3 > name.size() - 1) return false;
  for (std::size_t i = open + 2; i < name.size() - 1; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return IsStampedShareStem(name.substr(0, open));
}

}  // namespace tintora
