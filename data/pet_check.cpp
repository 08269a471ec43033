/*
 * Checks pets' parameter values against the ranges their fields allow and looks for a blank front
 * frame. One visitor walks a single pet's field sites, then its image, and hands each problem to a
 * callback whose answer decides whether the walk goes on. The list builders keep it going, while
 * the yes/no query stops it at the first problem.
 */
#include "data/pet_check.h"

#include "data/frame_pixels.h"

#include <algorithm>

namespace mokorin {

namespace {

// Calls `found` with each problem of `pet` until it returns false; returns
// whether it was stopped.
template <typename Found> bool visitProblems(const PetTable& t, int pet, Found&& found) {
    for (const FieldSite& site : fieldSites()) {
        const FieldInfo& f = *site.field;
        const int v = fieldValue(t, pet, site);
        ProblemKind what{};
        switch (f.range) {
        case FieldRange::Any: continue;
        case FieldRange::UpTo:
            if (v <= f.maxValue) {
                continue;
            }
            what = ProblemKind::ValueOutsideList;
            break;
        case FieldRange::PetOrNone:
        case FieldRange::PetChoice:
            // 0 is "none" or "no choice yet", both of which the editor keeps.
            if (v <= t.PetCount) {
                // With a PetCount of 40, 40 passes and 41 is reported.
                continue;
            }
            what = ProblemKind::ReferenceAboveCount;
            break;
        }
        if (!found(PetProblem{pet, what, &site, v})) {
            return true;
        }
    }
    const ImageBlock& image = t.PetImage[static_cast<std::size_t>(pet)];
    // Skips the four header bytes: an imported frame holds 16 there, so a blank one would never
    // compare as all zero.
    const auto pixels = image.begin() + frameOffset(0) + FrameHeaderBytes;
    if (std::all_of(pixels, image.begin() + frameOffset(1),
                    [](std::uint8_t b) { return b == 0; })) {
        // No field is involved, so the site is null and must be tested before use.
        return !found(PetProblem{pet, ProblemKind::EmptyFrontFrame, nullptr, 0});
    }
    return false;
}

} // namespace

std::vector<PetProblem> checkTable(const PetTable& table) {
    std::vector<PetProblem> problems;
    for (int pet = 1; pet <= table.PetCount; ++pet) {
        visitProblems(table, pet, [&](const PetProblem& p) {
            problems.push_back(p);
            return true;
        });
    }
    return problems;
}

std::vector<PetProblem> petProblems(const PetTable& table, int pet) {
    std::vector<PetProblem> problems;
    visitProblems(table, pet, [&](const PetProblem& p) {
        problems.push_back(p);
        return true;
    });
    return problems;
}

bool hasProblem(const PetTable& table, int pet) {
    // Refusing the first problem makes the visitor return true.
    return visitProblems(table, pet, [](const PetProblem&) { return false; });
}

} // namespace mokorin
