#pragma once
// Reads the scene dumps a script writes (desktop/script/SceneDump.h) for the
// tests that run the program: which node types and member names a dump
// holds, and a node's fields by its member name.
#include <cJSON.h>

#include <memory>
#include <string>

#include "engine/FileUtils.h"

namespace dump_test {

class SceneDumpFile {
public:
    explicit SceneDumpFile(const std::string& path) {
        std::string text;
        eng::FileUtils::readFile(path, text);
        root_.reset(cJSON_Parse(text.c_str()));
    }
    bool loaded() const { return root_ != nullptr; }
    // A node of this type ("TVRStatsLayer") anywhere in the tree.
    bool hasType(const std::string& type) const { return find(root_.get(), "type", type) != nullptr; }
    // A node with this member name ("statsPanel") anywhere in the tree.
    bool hasName(const std::string& name) const { return byName(name) != nullptr; }
    const cJSON* byName(const std::string& name) const { return find(root_.get(), "name", name); }
    // The first node of this type ("TVRPlayScene"), or null.
    const cJSON* byType(const std::string& type) const { return find(root_.get(), "type", type); }
    // How many nodes of this type the tree holds.
    int countType(const std::string& type) const { return count(root_.get(), type); }
    // The "text" of the named label, or "" when there is none.
    std::string text(const std::string& name) const {
        const cJSON* t = cJSON_GetObjectItemCaseSensitive(byName(name), "text");
        return cJSON_IsString(t) ? t->valuestring : "";
    }
    // The named node's "visible" (false when there is no such node).
    bool visible(const std::string& name) const {
        return cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(byName(name), "visible"));
    }

private:
    struct Free {
        void operator()(cJSON* j) const { cJSON_Delete(j); }
    };
    static const cJSON* find(const cJSON* node, const char* field, const std::string& value) {
        if (!node) return nullptr;
        const cJSON* f = cJSON_GetObjectItemCaseSensitive(node, field);
        if (cJSON_IsString(f) && value == f->valuestring) return node;
        const cJSON* child;
        cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children")) {
            if (const cJSON* hit = find(child, field, value)) return hit;
        }
        return nullptr;
    }
    static int count(const cJSON* node, const std::string& type) {
        if (!node) return 0;
        const cJSON* f = cJSON_GetObjectItemCaseSensitive(node, "type");
        int n = cJSON_IsString(f) && type == f->valuestring ? 1 : 0;
        const cJSON* child;
        cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children")) n += count(child, type);
        return n;
    }
    std::unique_ptr<cJSON, Free> root_;
};

}  // namespace dump_test
