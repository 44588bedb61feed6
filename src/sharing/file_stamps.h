// The names of the files a save and a share write, made from the local
// date and time:
//   a saved picture   "My Art " + "hh-mm-ss_dd-MM-yy" (hour on the 12-hour
//                     clock, 01 to 12, without a marker), ".png" added by
//                     the writer: "My Art 03-07-09_05-03-24" at 15:07:09 on
//                     5 March 2024
//   a share file      "dd-MM-yyyy_HH:mm:ss" + "_My Shared Art.png":
//                     "05-03-2024_15:07:09_My Shared Art.png"
// The saved picture's stamp repeats every 12 hours and within a second; the
// writer numbers a name that is taken (" (2)" before ".png").
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tintora {

// "hh-mm-ss_dd-MM-yy".
std::string GalleryStamp(const std::tm& local);
// "My Art " and the stamp: a saved picture's name without ".png".
std::string GalleryFileStem(const std::tm& local);
// "dd-MM-yyyy_HH:mm:ss".
std::string ShareStamp(const std::tm& local);
// The share file's name without ".png".
std::string ShareFileStem(const std::tm& local);

// Whether `name` is one of this app's share files: the share stamp and
// "_My Shared Art.png" ("05-03-2024_15:07:09_My Shared Art.png"), or
// "... (N).png" as the writer numbers a taken name. Anything else, such as
// "Holiday_My Shared Art.png", is someone else's file.
bool IsShareFileName(std::string_view name);

}  // namespace tintora
