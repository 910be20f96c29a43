// Scene files (content/scenes/*.json), templates (content/templates/*.json) and the build list
// (content/build.json). Every file is read once into a definition, checked against the component
// registry, before any object is made, so a bad file loads nothing half-way; each error names the
// file, the line, the object path and the field. Objects are built from the definition alone.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSource.h"
#include "scene/SceneDefinition.h"

namespace engine {

class SceneLibrary : public SceneSource {
  public:
    explicit SceneLibrary(std::string contentDir);

    // Reads content/build.json. False with error set when it is missing or malformed.
    bool loadBuildList(std::string& error);
    const std::vector<std::string>& buildList() const { return buildList_; }
    const std::string& contentDir() const { return contentDir_; }

    std::string sceneName(int buildIndex) const override;
    int buildIndex(std::string_view name) const override;
    bool prepare(std::string_view name, std::string& error) override;
    bool instantiate(World& world, std::string_view name, std::string& error) override;
    GameObject* spawn(World& world, std::string_view templateName, Vec3 position, Quat rotation) override;

    bool hasTemplate(std::string_view name);
    // Checks one file (a scene or a template) and appends every error found.
    bool validateFile(const std::string& path, bool isTemplate, std::vector<std::string>& errors);
    // Checks every scene and template in the content folder, and the build list.
    bool validateAll(std::vector<std::string>& errors);
    // Makes a definition's objects in the world, not yet awake; returns its roots.
    static std::vector<GameObject*> build(World& world, const SceneDefinition& definition);

  private:
    struct Asset {
        SceneDefinition definition;
        std::string error;  // the first problem found, empty when the asset is good
    };

    const Asset* asset(std::string_view name, bool isTemplate, std::string& error);
    bool readDefinition(const std::string& path, bool isTemplate, SceneDefinition& out,
                        std::vector<std::string>& errors);

    std::string contentDir_;
    std::vector<std::string> buildList_;
    std::map<std::string, Asset, std::less<>> scenes_, templates_;
};

}  // namespace engine
