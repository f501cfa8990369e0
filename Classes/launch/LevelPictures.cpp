/*
 * Collects a level's picture names and queues them in the texture cache. The names come from the
 * level's row first, then from the list the cache noted under listName, so whoever notes a build
 * must use that same name.
 */
#include "launch/LevelPictures.h"

#include "engine/app/Engine.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace {

engine::TextureCache& cache() {
    return engine::Engine::current().textureCache();
}

// Keeps first-seen order and drops repeats, also those within from: {a} plus {b, a, b} gives {a,
// b}.
void addMissing(std::vector<std::string>& into, const std::vector<std::string>& from) {
    for (const std::string& picture : from)
        if (std::find(into.begin(), into.end(), picture) == into.end())
            into.push_back(picture);
}

} // namespace

namespace LevelPictures {

std::string listName(LevelId id) {
    return "level " + std::to_string(static_cast<int>(id));
}

std::vector<std::string> of(LevelId id) {
    std::vector<std::string> pictures;
    if (const Level* level = Levels::find(id); level && level->buildPictures)
        addMissing(pictures, level->buildPictures());
    addMissing(pictures, cache().pictureList(listName(id)));
    return pictures;
}

void decodeAhead(LevelId id) {
    cache().decodeAhead(of(id));
}

void decodeAheadLevelAfter(LevelId id) {
    const Level* level = Levels::find(id);
    if (level && level->next)
        decodeAhead(*level->next);
}

} // namespace LevelPictures
