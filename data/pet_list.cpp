/*
 * Parses a typed list of pet numbers and ranges, cutting one part at a time off the front of the
 * text. Each part becomes a range, a single number being a range of one, and its pets are checked
 * one by one as they are added. The first flaw returns an error, and the pets gathered so far are
 * dropped.
 */
#include "data/pet_list.h"

#include <charconv>
#include <optional>
#include <set>

namespace mokorin {

namespace {

std::optional<int> number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "5x" and "5 " fail, and so does a number too large for an
    // int.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Result<std::vector<int>> parsePetList(std::string_view text, int count) {
    std::vector<int> pets;
    std::set<int> seen;
    // The second condition lets an empty text in once, so that it reaches the NothingToPaste case
    // instead of returning an empty list.
    while (!text.empty() || pets.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t dash = part.find('-');
        const std::optional<int> first = number(part.substr(0, dash));
        const std::optional<int> last =
            dash == std::string_view::npos ? first : number(part.substr(dash + 1));
        // A range written backwards, such as "9-5", is refused as well.
        if (!first || !last || *last < *first) {
            if (part.empty() && pets.empty() && comma == std::string_view::npos) {
                return Error{.kind = ErrorKind::BadPetList, .flaw = Flaw::NothingToPaste};
            }
            return Error{.kind = ErrorKind::BadPetList,
                         .flaw = Flaw::NotWholeNumber,
                         .cell = std::string(part)};
        }
        for (int pet = *first; pet <= *last; ++pet) {
            // Checking inside the loop ends a huge range early: "1-2000000000" with a count of 5
            // stops at pet 6, which becomes `value`.
            if (pet < 1 || pet > count) {
                return Error{.kind = ErrorKind::BadPetList,
                             .flaw = Flaw::PetOutsideCount,
                             .value = pet,
                             .limit = count};
            }
            if (!seen.insert(pet).second) {
                return Error{
                    .kind = ErrorKind::BadPetList, .flaw = Flaw::RepeatedPet, .value = pet};
            }
            pets.push_back(pet);
        }
    }
    return pets;
}

} // namespace mokorin
