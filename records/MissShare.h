// The bands of the share of a fact's answers that were missed, as the map
// of hard facts colours them and its legend names them. One rule for every
// place that shows it: the records page, the printed report, a class's map.
#pragma once

#include <cstdint>

namespace records {

enum class MissBand { NotAsked, NoneMissed, UpTo10, UpTo25, Over25 };

struct MissBandCaption {
  MissBand band;
  const char* caption;  // as the legend says it
};

// The bands a legend shows, in order; a share exactly on a limit belongs
// to the band that names it ("10%まで" holds 10 %).
inline constexpr MissBandCaption MissBandCaptions[] = {
    {MissBand::NoneMissed, "まちがいなし"},
    {MissBand::UpTo10, "10%まで"},
    {MissBand::UpTo25, "25%まで"},
    {MissBand::Over25, "25%より多い"},
};

// The band of missed out of shown: one miss in a thousand is still a miss.
MissBand missBand(std::int64_t missed, std::int64_t shown);

}  // namespace records
