#pragma once

#include <array>

namespace velarun::sessiongen {

// The result categories of the analysis, numbered as there (0, the gates, has no truth).
enum class CategoryKind { Maximum, Distance, Duration, Alpha };

struct CategoryInfo {
    int number;
    const char* label;
    CategoryKind kind;
    double window;  // metres or seconds; 0 for the user's categories (see TruthSettings)
    bool spansBreaks;  // the long durations run on across gaps and void fixes
};

inline constexpr int kFirstCategory = 1;
inline constexpr int kLastCategory = 16;
inline constexpr int kUserLengthCategory = 6;
inline constexpr int kUserDurationCategory = 13;
inline constexpr int kDayCategory = 12;

inline constexpr std::array<CategoryInfo, 16> kCategories = {{
    {1, "Maximum", CategoryKind::Maximum, 0.0, false},
    {2, "100m", CategoryKind::Distance, 100.0, false},
    {3, "250m", CategoryKind::Distance, 250.0, false},
    {4, "500m", CategoryKind::Distance, 500.0, false},
    {5, "1852m", CategoryKind::Distance, 1852.0, false},
    {6, "user length", CategoryKind::Distance, 0.0, false},
    {7, "2sec", CategoryKind::Duration, 2.0, false},
    {8, "10sec", CategoryKind::Duration, 10.0, false},
    {9, "30min", CategoryKind::Duration, 1800.0, true},
    {10, "1hour", CategoryKind::Duration, 3600.0, true},
    {11, "12hrs", CategoryKind::Duration, 43200.0, true},
    {12, "24hrs", CategoryKind::Duration, 86400.0, true},
    {13, "user duration", CategoryKind::Duration, 0.0, true},
    {14, "@250", CategoryKind::Alpha, 250.0, false},
    {15, "@500", CategoryKind::Alpha, 500.0, false},
    {16, "@1km", CategoryKind::Alpha, 1000.0, false},
}};

inline const CategoryInfo& categoryInfo(int number) { return kCategories[static_cast<std::size_t>(number - 1)]; }

}  // namespace velarun::sessiongen
