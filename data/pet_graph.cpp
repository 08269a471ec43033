/*
 * Reads the evolutions of a table as a directed graph and answers questions about it: cycles,
 * drawable arrows, the relatives of one pet, and the division of the file into families.
 * evolutionEdges is the source for the rest: it collects the edges, then runs components over them
 * to mark the cycles. Node numbers are pet numbers, so the vectors indexed by pet have count + 1
 * elements and leave element 0 unused. Dangling edges are kept in the list but must stay out of
 * every walk, since their target has no element.
 */
#include "data/pet_graph.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace mokorin {

namespace {

// Strongly connected components (iterative Tarjan): an edge lies on a cycle
// exactly when both its ends are in one component.
std::vector<int> components(int count, const std::vector<std::vector<int>>& next) {
    // An index of -1 means not visited yet. low[v] is the smallest index known to be reachable
    // from v within the open components; onStack marks the nodes whose component is still open.
    std::vector<int> index(static_cast<std::size_t>(count) + 1, -1);
    std::vector<int> low(index.size(), 0);
    std::vector<int> component(index.size(), -1);
    std::vector<bool> onStack(index.size(), false);
    std::vector<int> stack;
    int counter = 0;
    int found = 0;
    struct Frame {
        int node;
        // The next edge to try, so that a node resumes where it left off after a child is done.
        std::size_t edge;
    };
    for (int start = 1; start <= count; ++start) {
        if (index[static_cast<std::size_t>(start)] >= 0) {
            continue;
        }
        std::vector<Frame> work = {{start, 0}};
        while (!work.empty()) {
            Frame& f = work.back();
            const auto v = static_cast<std::size_t>(f.node);
            if (f.edge == 0 && index[v] < 0) {
                index[v] = low[v] = counter++;
                stack.push_back(f.node);
                onStack[v] = true;
            }
            if (f.edge < next[v].size()) {
                // The edge counter must advance before the push, which may reallocate `work` and
                // leave `f` invalid; the `continue` then fetches the top afresh.
                const int w = next[v][f.edge++];
                const auto wi = static_cast<std::size_t>(w);
                if (index[wi] < 0) {
                    work.push_back({w, 0});
                } else if (onStack[wi]) {
                    low[v] = std::min(low[v], index[wi]);
                }
                continue;
            }
            // Nothing below v on the stack can be reached, so v and all above it form one
            // component. With edges 1->2, 2->1 and 2->3, pet 3 closes first as component 0; low[2]
            // falls to 0, the index of pet 1, and pets 2 and 1 close together as component 1.
            if (low[v] == index[v]) {
                int w = 0;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(w)] = false;
                    component[static_cast<std::size_t>(w)] = found;
                } while (w != f.node);
                ++found;
            }
            // The number is copied out because `f` refers to the element that pop_back destroys.
            const int done = f.node;
            work.pop_back();
            if (!work.empty()) {
                const auto parent = static_cast<std::size_t>(work.back().node);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(done)]);
            }
        }
    }
    return component;
}

std::vector<std::vector<int>> adjacency(int count, const std::vector<EvolutionEdge>& edges,
                                        bool forward) {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(count) + 1);
    for (const EvolutionEdge& e : edges) {
        // A dangling `to` would index past the end of `next`.
        if (!e.dangling) {
            next[static_cast<std::size_t>(forward ? e.from : e.to)].push_back(forward ? e.to
                                                                                      : e.from);
        }
    }
    return next;
}

void reach(int pet, const std::vector<std::vector<int>>& next, std::vector<bool>& seen) {
    std::vector<int> todo = {pet};
    while (!todo.empty()) {
        const int v = todo.back();
        todo.pop_back();
        // A pet can be queued several times before its first visit; this test handles it once and
        // lets the walk end on cycles.
        if (seen[static_cast<std::size_t>(v)]) {
            continue;
        }
        seen[static_cast<std::size_t>(v)] = true;
        for (const int w : next[static_cast<std::size_t>(v)]) {
            todo.push_back(w);
        }
    }
}

} // namespace

std::vector<EvolutionEdge> evolutionEdges(const PetTable& table, Stones stones) {
    const int count = table.PetCount;
    std::vector<EvolutionEdge> edges;
    for (int pet = 1; pet <= count; ++pet) {
        for (int k = 0; k < ConditionCount; ++k) {
            const int to = table.paramWord(pet, condField(k, Cond::ShinkaPet));
            if (to != 0) {
                edges.push_back({pet, to, EdgeKind::Condition, k, to > count, false});
            }
        }
        for (int k = 0; stones == Stones::Included && k < LifeStoneSlots; ++k) {
            const int to = table.paramWord(pet, lsShinkaField(k));
            if (to != 0) {
                edges.push_back({pet, to, EdgeKind::LifeStone, k, to > count, false});
            }
        }
    }
    // The components come from the chosen edges alone, so with Stones::Left a loop that closes
    // only through a life stone is not marked. A self-loop has both ends in one component and is
    // marked.
    const std::vector<int> component = components(count, adjacency(count, edges, true));
    for (EvolutionEdge& e : edges) {
        e.inCycle = !e.dangling && component[static_cast<std::size_t>(e.from)] ==
                                       component[static_cast<std::size_t>(e.to)];
    }
    return edges;
}

bool stonesAsAtStartup(const PetTable& table, const std::vector<int>& pets) {
    return std::ranges::all_of(pets, [&table](int pet) {
        for (int k = 0; k < LifeStoneSlots; ++k) {
            const int to = table.paramWord(pet, lsShinkaField(k));
            // A slot with a stone but no target passes, as does an empty list of pets.
            if (to != 0 &&
                (to != StartupStoneTarget || table.paramWord(pet, lsUseField(k)) != StartupStone)) {
                return false;
            }
        }
        return true;
    });
}

bool EvolutionArrow::stonesOnly() const {
    // all_of is true for no ways at all; evolutionArrows gives each arrow at least one.
    return std::all_of(ways.begin(), ways.end(),
                       [](const EvolutionEdge& e) { return e.kind == EdgeKind::LifeStone; });
}

std::vector<EvolutionArrow> evolutionArrows(const std::vector<EvolutionEdge>& edges) {
    std::vector<EvolutionArrow> arrows;
    std::map<std::pair<int, int>, std::size_t> arrowOf;
    for (const EvolutionEdge& e : edges) {
        // The map holds positions in `arrows`, which stay valid as the vector grows. The first
        // edge of a pair sets dangling and inCycle for the arrow, and both depend only on the
        // pair.
        const auto [at, added] = arrowOf.try_emplace({e.from, e.to}, arrows.size());
        if (added) {
            arrows.push_back({e.from, e.to, e.dangling, e.inCycle, {}});
        }
        arrows[at->second].ways.push_back(e);
    }
    return arrows;
}

std::vector<int> familyOf(const PetTable& table, int pet, Stones stones) {
    const int count = table.PetCount;
    if (pet < 1 || pet > count) {
        return {};
    }
    const std::vector<EvolutionEdge> edges = evolutionEdges(table, stones);
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    reach(pet, adjacency(count, edges, true), seen);
    // The backward walk needs its own marks: in `seen` the start is already set, and the walk
    // would stop there at once.
    std::vector<bool> before(seen.size(), false);
    reach(pet, adjacency(count, edges, false), before);
    std::vector<int> family;
    for (int p = 1; p <= count; ++p) {
        if (seen[static_cast<std::size_t>(p)] || before[static_cast<std::size_t>(p)]) {
            family.push_back(p);
        }
    }
    return family;
}

// Direction is ignored here, unlike in familyOf. With edges 1->3 and 2->3 this gives one family of
// 1, 2 and 3, while familyOf for pet 1 gives only 1 and 3.
std::vector<std::vector<int>> families(const PetTable& table, Stones stones) {
    const int count = table.PetCount;
    // Union-find over the edges, both directions alike.
    std::vector<int> parent(static_cast<std::size_t>(count) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int v) {
        while (parent[static_cast<std::size_t>(v)] != v) {
            // Each step points v at its grandparent, which shortens the path for later lookups
            // without changing the root.
            v = parent[static_cast<std::size_t>(v)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
        }
        return v;
    };
    for (const EvolutionEdge& e : evolutionEdges(table, stones)) {
        if (!e.dangling) {
            parent[static_cast<std::size_t>(root(e.from))] = root(e.to);
        }
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOf(parent.size(), -1);
    // Going up through the numbers sorts each group and orders the groups by their smallest pet.
    for (int p = 1; p <= count; ++p) {
        int& g = groupOf[static_cast<std::size_t>(root(p))];
        if (g < 0) {
            g = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(g)].push_back(p);
    }
    return groups;
}

std::vector<int> evolvesInto(const PetTable& table, int pet) {
    std::vector<int> from;
    for (const EvolutionEdge& e : evolutionEdges(table)) {
        // Edges come in order of `from`, so comparing with the last entry is enough to drop
        // repeats. A pet that evolves into itself is listed too.
        if (e.to == pet && (from.empty() || from.back() != e.from)) {
            from.push_back(e.from);
        }
    }
    return from;
}

bool touchesEvolution(int first, int last) {
    // Both ranges include their ends. The first byte of the entry after the last condition, less
    // 1, closes the condition range; the + 1 below takes in the second byte of the last target
    // word.
    const auto overlaps = [&](int from, int to) { return first <= to && last >= from; };
    return overlaps(Field::ShinkaCond, condField(ConditionCount, 0) - 1) ||
           overlaps(lsUseField(0), lsShinkaField(LifeStoneSlots - 1) + 1);
}

} // namespace mokorin
