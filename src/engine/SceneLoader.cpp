/*
 * Turns scene JSON into game objects in two passes. The first expands templates, creates each
 * object with its parts and components, and notes it in nodes_; the second sets component fields
 * and button and slider bindings, which may name objects that come later in the file. Shared
 * templates are built when a field first names them and join the same list. Any error releases
 * what this load built; on success the roots and the scene's own templates go to the caller and
 * newly built shared templates to the engine. loadTemplateDir has to file the shared definitions
 * first.
 */
#include "engine/SceneLoader.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/ScreenLayout.h"
#include "engine/Sprite.h"
#include "engine/TypeRegistry.h"
#include "engine/Ui.h"

namespace ember {

namespace {

// Keys outside this set are refused in buildTree. A new part has to be added here, to kPartKeys
// and as a branch in part(), which otherwise accepts the key and does nothing with it.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",   "tag",    "layer",    "active",     "position", "rotation", "scale", "template",
    "sprite", "body",   "collider", "animator",   "audio",    "canvas",   "rect",  "label",
    "image",  "button", "slider",   "components", "children", "comment"};
const std::set<std::string, std::less<>> kPartKeys = {"sprite", "body",   "collider", "animator",
                                                      "audio",  "canvas", "rect",     "label",
                                                      "image",  "button", "slider"};

bool parseFile(const std::string& file, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = file + ": cannot open the file", false;
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = Json::parse(ss.str());
  } catch (const Json::parse_error& e) {
    error = file + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  return true;
}

// Declared ahead because mergeChildren and mergeObject call each other.
void mergeObject(Json& base, const Json& over);

// Pairs override components with base components by type. A base component takes one override at
// most, so two overrides of type A go to the first and the second A of the base in turn.
void mergeComponents(Json& base, const Json& over) {
  if (!base.is_array() || !over.is_array()) {
    base = over;
    return;
  }
  std::vector<bool> used(base.size(), false);
  for (auto& o : over) {
    bool merged = false;
    if (o.is_object() && o.contains("type")) {
      for (size_t i = 0; i < base.size(); ++i) {
        if (used[i] || !base[i].is_object() || base[i].value("type", Json()) != o["type"]) continue;
        used[i] = true;
        for (auto& [k, v] : o.items()) {
          // Fields are merged one by one, other keys replaced: base fields {"speed": 2, "hits": 1}
          // with {"speed": 5} give speed 5 and hits 1.
          if (k == "fields" && v.is_object() && base[i].contains("fields") &&
              base[i]["fields"].is_object())
            base[i]["fields"].update(v);
          else
            base[i][k] = v;
        }
        merged = true;
        break;
      }
    }
    if (!merged) base.push_back(o);
  }
}

// Pairs children by name, so an instance can change a child deep inside its template. A child that
// itself names a template is added as a new object even when its name is already there.
void mergeChildren(Json& base, const Json& over) {
  if (!base.is_array() || !over.is_array()) {
    base = over;
    return;
  }
  for (auto& o : over) {
    bool merged = false;
    if (o.is_object() && o.contains("name") && !o.contains("template")) {
      for (auto& b : base)
        if (b.is_object() && b.value("name", Json()) == o["name"]) {
          mergeObject(b, o);
          merged = true;
          break;
        }
    }
    if (!merged) base.push_back(o);
  }
}

// Lays over on top of base. Components and children have rules of their own; a part is merged
// setting by setting, one level deep, so overriding only "order" keeps the template's "sprite";
// everything else is replaced. A null replaces a part as well, and buildTree skips null parts, so
// "body": null drops the template's body.
void mergeObject(Json& base, const Json& over) {
  for (auto& [k, v] : over.items()) {
    if (k == "template") continue;
    if (k == "components")
      mergeComponents(base[k], v);
    else if (k == "children")
      mergeChildren(base[k], v);
    else if (kPartKeys.count(k) && v.is_object() && base.contains(k) && base[k].is_object())
      base[k].update(v);
    else
      base[k] = v;
  }
}

}  // namespace

struct Node {
  GameObject* obj;
  // Points into SceneBuilder::merged_, after template expansion.
  const Json* json;
  std::string path;  // for messages: the object's path, or "template X/..." for templates
  GameObject* base;  // root that "./" refers to: template root or template-instance root
  bool inTemplate;
};

// Holds the state of one load and is used for a single scene. It is the FieldContext as well:
// while setFields runs, component fields call back into it to turn names into objects.
class SceneBuilder : public FieldContext {
 public:
  SceneBuilder(Engine& w, std::string file, const Json* sceneTemplates)
      : w_(w), file_(std::move(file)), sceneTemplates_(sceneTemplates) {}

  Engine& w_;
  std::string file_;
  // Points into the caller's scene JSON, which must outlive the builder; null when the scene has
  // no templates.
  const Json* sceneTemplates_;
  // A deque, because growing it at the end leaves earlier elements in place: Node::json and the
  // references held during buildTree's recursion point at them.
  std::deque<Json> merged_;  // merged object data, kept while building
  // Parents stand before their children; setFields walks it while it still grows.
  std::vector<Node> nodes_;
  std::vector<GameObject*> roots_;  // scene roots built
  std::vector<GameObject*> sceneTemplateObjs_;
  std::vector<GameObject*> sharedBuilt_;  // shared templates first built by this load
  // Templates by name, so that each is looked up or built once per load.
  std::map<std::string, GameObject*, std::less<>> templateObjs_;
  // Templates that some reference resolved to; checkRequired reads it.
  std::set<GameObject*> templatesUsed_;
  // The object whose fields are being set, which gives "./" paths their meaning. Set by setFields.
  const Node* current_ = nullptr;

  std::string where(const std::string& path, const std::string& field) const {
    std::string s = file_ + ": object '" + path + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": ";
  }

  // Expands "template" chains into one object description.
  bool expand(const Json& in, Json& out, const std::string& path, std::string& error,
              int depth = 0) {
    // Works from the far end of the chain: if A names template B and B names C, C is taken first,
    // B laid over it and A over that, so the data nearest the object wins. The result has no
    // "template" key.
    if (!in.is_object()) return error = where(path, "") + "an object must be a JSON object", false;
    if (!in.contains("template")) {
      out = in;
      return true;
    }
    // Stops a template whose chain leads back to itself.
    if (depth > 16) return error = where(path, "template") + "templates nest too deep", false;
    const Json& t = in["template"];
    if (!t.is_string()) return error = where(path, "template") + "expected a template name", false;
    const Json* def = templateSource(t.get<std::string>());
    if (!def)
      return error = where(path, "template") + "no template named '" + t.get<std::string>() +
                     "' (scene \"templates\" or content/templates/)",
             false;
    Json base;
    if (!expand(*def, base, path, error, depth + 1)) return false;
    mergeObject(base, in);
    out = std::move(base);
    return true;
  }

  const Json* templateSource(const std::string& name) const {
    // A template of the scene hides a shared one of the same name; templateObject follows the same
    // rule. The contains() test is needed because a const JSON object cannot be indexed by a
    // missing key.
    if (sceneTemplates_ && sceneTemplates_->is_object() && sceneTemplates_->contains(name))
      return &(*sceneTemplates_)[name];
    return w_.assets().definition("template", name);
  }

  // Needs exactly n numbers. It fills out as an array, so callers pass the first member of a
  // struct whose floats lie in a row. On failure the first values may already be written.
  static bool readVec(const Json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number()) return false;
      out[i] = v[i].get<float>();
    }
    return true;
  }

  // --- built-in parts

  bool part(GameObject& o, const std::string& key, const Json& j, const std::string& path,
            std::string& error) {
    // Builds one part from its settings. The small readers below return true when a setting is
    // absent, which leaves the default, and on a wrong type set the message and return false, so
    // the || chains stop at the first mistake. The part is filled on its own and given to the
    // object only after its checks.
    auto bad = [&](const std::string& field, const std::string& what) {
      error = where(path, key + "." + field) + what;
      return false;
    };
    if (!j.is_object() && !(key == "animator" && j.is_string()))
      return bad("", "expected an object of settings");
    auto num = [&](const char* f, float& out) {
      if (!j.contains(f)) return true;
      if (!j[f].is_number()) return bad(f, "expected a number");
      out = j[f].get<float>();
      return true;
    };
    auto flag = [&](const char* f, bool& out) {
      if (!j.contains(f)) return true;
      if (!j[f].is_boolean()) return bad(f, "expected true or false");
      out = j[f].get<bool>();
      return true;
    };
    auto integer = [&](const char* f, int& out) {
      if (!j.contains(f)) return true;
      // A number written with a decimal point counts as a float, so 2.0 is refused.
      if (!j[f].is_number_integer()) return bad(f, "expected an integer");
      out = j[f].get<int>();
      return true;
    };
    auto text = [&](const char* f, std::string& out) {
      if (!j.contains(f)) return true;
      if (!j[f].is_string()) return bad(f, "expected a text");
      out = j[f].get<std::string>();
      return true;
    };
    auto vec2 = [&](const char* f, Vec2& out) {
      if (!j.contains(f)) return true;
      if (!readVec(j[f], &out.x, 2)) return bad(f, "expected [x, y]");
      return true;
    };
    auto color = [&](const char* f, Color& out) {
      if (!j.contains(f)) return true;
      if (!readVec(j[f], &out.r, 4)) return bad(f, "expected [r, g, b, a]");
      return true;
    };
    auto sprite = [&](const char* f, std::string& out) {
      if (!text(f, out)) return false;
      if (!out.empty() && !w_.assets().has("sprite", out))
        return bad(f, "no sprite named '" + out + "' in the art catalogue");
      return true;
    };
    auto known = [&](std::initializer_list<const char*> keys) {
      // Called first in each chain, so that a misspelt setting is reported and not silently
      // dropped.
      for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto* n : keys) ok = ok || k == n;
        if (!ok) return bad(k, "unknown setting");
      }
      return true;
    };

    if (key == "sprite") {
      auto s = std::make_unique<Sprite>();
      if (!known({"sprite", "tint", "size", "sortingLayer", "order", "tiled"}) ||
          !sprite("sprite", s->sprite) || !color("tint", s->tint) || !vec2("size", s->size) ||
          !integer("sortingLayer", s->sortingLayer) || !integer("order", s->orderInLayer) ||
          !flag("tiled", s->tiled))
        return false;
      o.sprite = std::move(s);
    } else if (key == "body") {
      auto b = std::make_unique<Body>();
      std::string type = "dynamic";
      if (!known({"type", "mass", "gravityScale", "simulated", "fixedRotation", "velocity"}) ||
          !text("type", type) || !num("mass", b->mass) || !num("gravityScale", b->gravityScale_) ||
          !flag("simulated", b->simulated_) || !flag("fixedRotation", b->fixedRotation) ||
          !vec2("velocity", b->velocity_))
        return false;
      if (type == "dynamic")
        b->type = BodyType::Dynamic;
      else if (type == "kinematic")
        b->type = BodyType::Kinematic;
      else if (type == "static")
        b->type = BodyType::Static;
      else
        return bad("type", "expected \"dynamic\", \"kinematic\" or \"static\"");
      if (b->mass <= 0) return bad("mass", "a body's mass must be above 0");
      o.body = std::move(b);
    } else if (key == "collider") {
      auto c = std::make_unique<BoxCollider>();
      c->owner_ = &o;
      if (!known({"size", "offset", "trigger", "enabled"}) || !vec2("size", c->size) ||
          !vec2("offset", c->offset) || !flag("trigger", c->isTrigger) ||
          !flag("enabled", c->enabled_))
        return false;
      o.collider = std::move(c);
    } else if (key == "animator") {
      auto a = std::make_unique<Animator>();
      a->owner_ = &o;
      if (j.is_string())
        a->controller = j.get<std::string>();
      else if (!known({"controller"}) || !text("controller", a->controller))
        return false;
      if (!w_.animation().has(a->controller))
        return bad("controller",
                   "no animation controller named '" + a->controller + "' under content/anim/");
      o.animator = std::move(a);
    } else if (key == "audio") {
      auto a = std::make_unique<AudioSource>();
      a->owner_ = &o;
      if (!known({"clip", "volume", "loop", "group", "playOnAwake"}) || !text("clip", a->clip) ||
          !num("volume", a->volume) || !flag("loop", a->loop) || !text("group", a->group) ||
          !flag("playOnAwake", a->playOnAwake))
        return false;
      if (!a->clip.empty() && !w_.assets().has("clip", a->clip))
        return bad("clip", "no sound clip named '" + a->clip + "' in the sound catalogue");
      o.audio = std::move(a);
    } else if (key == "canvas") {
      auto c = std::make_unique<Canvas>();
      if (!known({"referenceResolution", "sortOrder"}) ||
          !vec2("referenceResolution", c->referenceResolution) ||
          !integer("sortOrder", c->sortOrder))
        return false;
      o.canvas = std::move(c);
    } else if (key == "rect") {
      auto r = std::make_unique<RectBox>();
      std::string anchor;
      if (!known({"size", "anchor"}) || !vec2("size", r->size) || !text("anchor", anchor))
        return false;
      if (j.contains("anchor") && !parseAnchor(anchor, r->anchor))
        return bad("anchor", "expected " + std::string(kAnchorNames));
      o.rect = std::move(r);
    } else if (key == "label") {
      auto l = std::make_unique<Label>();
      if (!known({"text", "fontSize", "color", "align"}) || !text("text", l->text) ||
          !num("fontSize", l->fontSize) || !color("color", l->color) || !integer("align", l->align))
        return false;
      o.label = std::move(l);
    } else if (key == "image") {
      auto im = std::make_unique<Image>();
      float fill = 1;
      if (!known({"sprite", "color", "filled", "fill"}) || !sprite("sprite", im->sprite) ||
          !color("color", im->color) || !flag("filled", im->filled) || !num("fill", fill))
        return false;
      im->setFill(fill);
      o.image = std::move(im);
    } else if (key == "button") {
      auto b = std::make_unique<Button>();
      std::string shortcut;
      if (!known({"pressable", "onClick", "onPress", "onRelease", "onRefused", "shortcut",
                  "lockedSprite", "lockedIcon"}) ||
          !flag("pressable", b->pressable) || !text("shortcut", shortcut) ||
          !sprite("lockedSprite", b->lockedSprite) || !sprite("lockedIcon", b->lockedIcon))
        return false;
      if (j.contains("shortcut")) {
        Key k;
        if (!parseKey(shortcut, k))
          return bad("shortcut", "expected a key: left, right, up, f, escape or p");
        b->shortcut = k;
      }
      o.button = std::move(b);  // bindings are resolved with the fields
    } else if (key == "slider") {
      auto s = std::make_unique<Slider>();
      float value = 0;
      if (!known({"min", "max", "value", "wholeNumbers", "onValueChanged"}) ||
          !num("min", s->minValue) || !num("max", s->maxValue) || !num("value", value) ||
          !flag("wholeNumbers", s->wholeNumbers))
        return false;
      if (s->maxValue < s->minValue) return bad("max", "the slider's max is below its min");
      // Holds the value within the range: with min 2, max 5 and no "value", the 0 it starts from
      // becomes 2. Equal min and max are allowed.
      s->value_ = value < s->minValue ? s->minValue : (value > s->maxValue ? s->maxValue : value);
      o.slider = std::move(s);
    }
    return true;
  }

  // --- objects

  GameObject* buildTree(const Json& in, GameObject* parent, const std::string& parentPath,
                        GameObject* base, bool inTemplate, std::string& error) {
    // Builds an object and, by recursion, everything below it; a null parent makes a root. The
    // name read here is for messages only, since the real one may come from the template and is
    // known after expand(). On failure it returns null and leaves the half-built tree to freeAll,
    // which finds it through its root.
    const std::string guessName = in.is_object() && in.contains("name") && in["name"].is_string()
                                      ? in["name"].get<std::string>()
                                      : std::string("?");
    std::string path = parentPath.empty() ? guessName : parentPath + "/" + guessName;
    merged_.emplace_back();
    Json& j = merged_.back();
    if (!expand(in, j, path, error)) return nullptr;
    // Read from the input, because expand() removes the key from its result.
    const bool instanceRoot = in.contains("template");

    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      error = where(path, "name") + "every object needs a non-empty name";
      return nullptr;
    }
    const std::string name = j["name"].get<std::string>();
    // Paths in references are split at '/', so such an object could not be found.
    if (name.find('/') != std::string::npos) {
      error = where(path, "name") + "an object name cannot contain '/'";
      return nullptr;
    }
    path = parentPath.empty() ? name : parentPath + "/" + name;
    // The keys are checked after the merge, so mistakes from a template are reported as well.
    for (auto& [k, v] : j.items())
      if (!kObjectKeys.count(k)) {
        error = where(path, k) +
                "unknown key (an object has: name, tag, layer, active, "
                "position, rotation, scale, template, parts, components, "
                "children)";
        return nullptr;
      }

    GameObject& o = w_.buildObject(name, parent, inTemplate);
    // An instance starts a new base for itself and its children; an object outside any template
    // uses the root of its tree. In Level/Door/Handle with Door made from a template, "./" on
    // Handle starts at Door.
    if (!base || instanceRoot) base = &o;
    // The root is recorded before anything below can fail, so an error still finds it to release.
    // Children need no entry, being reached through their root.
    if (!parent) (inTemplate ? sceneTemplateObjsPending_ : roots_).push_back(&o);

    auto fail = [&](const std::string& field, const std::string& what) -> GameObject* {
      error = where(path, field) + what;
      return nullptr;
    };
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail("tag", "expected a text");
      o.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 ||
          j["layer"].get<int>() > 31)
        return fail("layer", "expected a layer number 0..31");
      o.setLayer(j["layer"].get<int>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail("active", "expected true or false");
      o.setActive(j["active"].get<bool>());  // not in the scene yet: no calls
    }
    if (j.contains("position")) {
      Vec3 p{};
      // Two numbers set x and y and leave z at 0; the empty branch is the success case.
      if (j["position"].is_array() && j["position"].size() == 2 &&
          readVec(j["position"], &p.x, 2)) {
      } else if (!readVec(j["position"], &p.x, 3)) {
        return fail("position", "expected [x, y] or [x, y, z]");
      }
      o.transform.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      if (!j["rotation"].is_number()) return fail("rotation", "expected degrees");
      o.transform.setLocalRotation(j["rotation"].get<float>());
    }
    if (j.contains("scale")) {
      Vec3 s{1, 1, 1};
      if (j["scale"].is_array() && j["scale"].size() == 2 && readVec(j["scale"], &s.x, 2)) {
      } else if (!readVec(j["scale"], &s.x, 3)) {
        return fail("scale", "expected [x, y] or [x, y, z]");
      }
      o.transform.setLocalScale(s);
    }
    // Parts are made before components, in the set's alphabetical order, not the order in the
    // file.
    for (auto& key : kPartKeys)
      if (j.contains(key) && !j[key].is_null())
        if (!part(o, key, j[key], path, error)) return nullptr;

    if (j.contains("components")) {
      const Json& cs = j["components"];
      if (!cs.is_array()) return fail("components", "expected a list of components");
      // Components are added in list order, one for each entry: setFields finds the component of
      // entry i as components()[i], so nothing else may add or skip one in between.
      for (size_t i = 0; i < cs.size(); ++i) {
        const std::string f = "components[" + std::to_string(i) + "]";
        const Json& c = cs[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail(f, "expected {\"type\": NAME, \"fields\": {...}}");
        const std::string type = c["type"].get<std::string>();
        auto comp = TypeRegistry::global().create(type);
        if (!comp) return fail(f + ".type", "unknown component type '" + type + "'");
        for (auto& [k, v] : c.items())
          if (k != "type" && k != "fields" && k != "enabled" && k != "comment")
            return fail(f + "." + k, "unknown key (a component has: type, enabled, fields)");
        if (c.contains("enabled") && !c["enabled"].is_boolean())
          return fail(f + ".enabled", "expected true or false");
        if (c.contains("fields") && !c["fields"].is_object())
          return fail(f + ".fields", "expected an object of field values");
        // Not in the scene yet: adding and enabling make no calls.
        Component& added = o.addComponent(std::move(comp));
        if (c.contains("enabled")) added.setEnabled(c["enabled"].get<bool>());
      }
    }
    // Fields and bindings wait for setFields, because the objects they name may not be built yet.
    nodes_.push_back({&o, &j, path, base, inTemplate});

    if (j.contains("children")) {
      if (!j["children"].is_array()) return fail("children", "expected a list of objects");
      for (auto& ch : j["children"])
        if (!buildTree(ch, &o, path, base, inTemplate, error)) return nullptr;
    }
    return &o;
  }
  // Holds the root that buildTree has just started for a template, until templateObject files it
  // in the right list.
  std::vector<GameObject*> sceneTemplateObjsPending_;

  // Returns the one object built for a template name. The order is this load's map, then for names
  // the scene does not define the engine's finished templates, then a build. Only the tree is made
  // here; its nodes join nodes_ and setFields reaches them later, so two templates may refer to
  // each other without endless building.
  GameObject* templateObject(const std::string& name, std::string& error) {
    if (auto it = templateObjs_.find(name); it != templateObjs_.end()) return it->second;
    const bool local =
        sceneTemplates_ && sceneTemplates_->is_object() && sceneTemplates_->contains(name);
    if (!local)
      if (GameObject* shared = w_.findTemplate(name)) {
        templateObjs_[name] = shared;
        return shared;
      }
    const Json* src = templateSource(name);
    if (!src) {
      error = "no template named '" + name + "' (scene \"templates\" or content/templates/)";
      return nullptr;
    }
    sceneTemplateObjsPending_.clear();
    GameObject* t = buildTree(*src, nullptr, "template " + name, nullptr, true, error);
    if (!sceneTemplateObjsPending_.empty()) {  // kept for freeing even when the build failed
      GameObject* root = sceneTemplateObjsPending_.back();
      root->setName(name);  // a template is found by the name it is filed under
      (local ? sceneTemplateObjs_ : sharedBuilt_).push_back(root);
    }
    if (!t) return nullptr;
    templateObjs_[name] = t;
    return t;
  }

  // --- references (FieldContext)

  bool resolveObject(const Json& v, GameObject*& out, std::string& error) override {
    // Takes null, {"template": NAME} or a path. Null succeeds with no object, and the caller
    // decides whether that will do: bindings() refuses it.
    out = nullptr;
    if (v.is_null()) return true;
    if (v.is_object()) {
      if (v.size() != 1 || !v.contains("template") || !v["template"].is_string())
        return error = "expected {\"template\": NAME}", false;
      std::string terr;
      GameObject* t = templateObject(v["template"].get<std::string>(), terr);
      if (!t) return error = terr, false;
      templatesUsed_.insert(t);
      out = t;
      return true;
    }
    if (!v.is_string())
      return error = "expected an object path, {\"template\": NAME} or null", false;
    const std::string p = v.get<std::string>();
    // "." is the base itself; "./Arm/Hand" becomes findPath("Arm/Hand") on it.
    if (p == "." || p.rfind("./", 0) == 0) {
      GameObject* base = current_ ? current_->base : nullptr;
      if (!base) return error = "'./' paths are for objects inside a template", false;
      out = p == "." ? base : base->findPath(std::string_view(p).substr(2));
      if (!out)
        return error = "no object '" + p.substr(2) + "' inside '" + base->name() + "'", false;
      return true;
    }
    if (current_ && current_->inTemplate)
      return error = "a template refers only into itself ('./...') or to templates", false;
    // "Hud/Score/Text" splits into the root's name "Hud" and the path "Score/Text" below it.
    const size_t slash = p.find('/');
    const std::string head = p.substr(0, slash);
    for (auto* r : roots_)
      if (r->name() == head) {
        out = slash == std::string::npos ? r : r->findPath(std::string_view(p).substr(slash + 1));
        // Roots may share a name, so a failed search goes on with the next one.
        if (out) return true;
      }
    return error = "no object at path '" + p + "' in this scene", false;
  }

  bool hasAsset(std::string_view kind, std::string_view name) override {
    return w_.assets().has(kind, name);
  }

  bool bindings(const Json& list, std::vector<Binding>& out, const std::string& path,
                const std::string& field, std::string& error) {
    // Reads a list such as a button's onClick and checks each entry now, so that a wrong target,
    // operation or argument fails the load and not the later click. current_ must be set: without
    // a "target" the binding acts on that object.
    if (!list.is_array()) return error = where(path, field) + "expected a list of bindings", false;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string f = field + "[" + std::to_string(i) + "]";
      const Json& b = list[i];
      if (!b.is_object() || !b.contains("operation") || !b["operation"].is_string())
        return error = where(path, f) +
                       "expected {\"target\": PATH, \"component\": TYPE, \"operation\": NAME, "
                       "\"argument\": VALUE}",
               false;
      Binding out1;
      GameObject* target = current_->obj;
      if (b.contains("target")) {
        std::string e;
        if (!resolveObject(b["target"], target, e))
          return error = where(path, f + ".target") + e, false;
        // resolveObject accepts null, but there would be nothing to call.
        if (!target) return error = where(path, f + ".target") + "a binding needs a target", false;
      }
      out1.target = ObjectRef(target);
      out1.operation = b["operation"].get<std::string>();
      if (b.contains("component")) {
        if (!b["component"].is_string())
          return error = where(path, f + ".component") + "expected a component type", false;
        out1.component = b["component"].get<std::string>();
      }
      // The operation must exist on the target (on the named component type, or on any).
      const OpInfo* op = nullptr;
      // Stops at the first component that has the operation; op is overwritten on each try and
      // ends null when none has it.
      for (auto& c : target->components())
        if (out1.component.empty() || c->type().name == out1.component)
          if ((op = c->type().op(out1.operation))) break;
      if (!op)
        return error = where(path, f + ".operation") + "'" + target->path() +
                       "' has no component with an operation '" + out1.operation + "'",
               false;
      if (b.contains("argument")) {
        const Json& a = b["argument"];
        Value given;
        // The integer test must come before is_number(), which is true for integers too; the other
        // way round 3 would become a float.
        if (a.is_boolean())
          given = a.get<bool>();
        else if (a.is_number_integer())
          given = a.get<int>();
        else if (a.is_number())
          given = a.get<float>();
        else if (a.is_string())
          given = a.get<std::string>();
        else
          return error = where(path, f + ".argument") + "expected a number, bool or text", false;
        Value conv;
        // An argument for an operation that takes none is an error too. The converted value is
        // what is stored.
        if (!convertArgument(op->arg, given, conv) || op->arg == ArgKind::None)
          return error = where(path, f + ".argument") + "'" + out1.operation +
                         "' does not take this argument",
                 false;
        out1.argument = conv;
      }
      out.push_back(std::move(out1));
    }
    return true;
  }

  // The second pass. Setting a field can build a template and so lengthen nodes_, which is why the
  // loop uses an index and reads size() each time; templates built on the way get their own fields
  // set in the same loop.
  bool setFields(std::string& error) {
    for (size_t n = 0; n < nodes_.size(); ++n) {  // nodes_ grows as templates are built
      // A copy, since nodes_ may move its elements when it grows during this turn; current_ points
      // to the copy. The JSON behind node.json stays put in merged_.
      Node node = nodes_[n];
      current_ = &node;
      const Json& j = *node.json;
      if (j.contains("components")) {
        const Json& cs = j["components"];
        for (size_t i = 0; i < cs.size(); ++i) {
          if (!cs[i].contains("fields")) continue;
          Component& comp = *node.obj->components()[i];
          for (auto& [k, v] : cs[i]["fields"].items()) {
            const std::string f = "components[" + std::to_string(i) + "]." + k;
            const FieldInfo* fi = comp.type().field(k);
            if (!fi)
              return error = where(node.path, f) + "component '" + comp.type().name +
                             "' has no field '" + k + "'",
                     false;
            std::string e;
            if (!fi->load(comp, v, *this, e))
              return error = where(node.path, f) + "(" + comp.type().name + ") " + e, false;
          }
        }
      }
      // part() has only accepted the names of these settings; their contents are read here, where
      // targets can be found.
      if (node.obj->button) {
        Button& b = *node.obj->button;
        for (auto [key, list] :
             {std::pair{"onClick", &b.onClick}, std::pair{"onPress", &b.onPress},
              std::pair{"onRelease", &b.onRelease}, std::pair{"onRefused", &b.onRefused}})
          if (j["button"].contains(key) &&
              !bindings(j["button"][key], *list, node.path, std::string("button.") + key, error))
            return false;
      }
      if (node.obj->slider && j["slider"].contains("onValueChanged"))
        if (!bindings(j["slider"]["onValueChanged"], node.obj->slider->onValueChanged, node.path,
                      "slider.onValueChanged", error))
          return false;
    }
    current_ = nullptr;
    return true;
  }

  // Clip events call operations by name on the object's components: each must resolve.
  bool checkClipEvents(std::string& error) {
    for (auto& node : nodes_) {
      const GameObject& o = *node.obj;
      if (!o.animator) continue;
      for (auto& op : w_.animation().eventOperations(o.animator->controller)) {
        bool found = false;
        for (auto& c : o.components()) found = found || c->type().op(op) != nullptr;
        if (!found) {
          error = where(node.path, "animator") + "controller '" + o.animator->controller +
                  "' has clip events calling '" + op +
                  "', but no component of this object has that operation";
          return false;
        }
      }
    }
    return true;
  }

  // An anchor places an object on the screen: only an object below a canvas has one. (A template
  // is copied without a parent, so its anchored objects need a canvas inside it too.)
  bool checkAnchors(std::string& error) {
    for (auto& node : nodes_) {
      const GameObject& o = *node.obj;
      if (!o.rect || o.rect->anchor == Anchor::None) continue;
      bool below = false;
      // The search starts at the parent, so a canvas on the anchored object itself does not count.
      for (const GameObject* p = o.parent(); p && !below; p = p->parent())
        below = p->canvas != nullptr;
      if (!below) {
        error = where(node.path, "rect.anchor") +
                "an anchor is for on-screen objects; put the object below a canvas or drop "
                "the anchor";
        return false;
      }
    }
    return true;
  }

  // Objects that components look up by name must be in the scene.
  bool checkRequired(std::string& error) {
    // Collects the names of all objects in the scene's trees, active or not, with a stack in place
    // of recursion. Objects inside templates are left out, because they are not in the scene yet.
    std::set<std::string, std::less<>> names;
    std::vector<GameObject*> stack(roots_.begin(), roots_.end());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      names.insert(o->name());
      for (auto* c : o->children()) stack.push_back(c);
    }
    for (auto& node : nodes_) {
      // Template objects are checked if the template is the scene's own or some reference uses it.
      if (node.inTemplate && !templatesUsed_.count(rootOf(node.obj)) &&
          !isSceneTemplate(rootOf(node.obj)))
        continue;
      for (auto& c : node.obj->components())
        for (auto& need : c->type().requiredObjects)
          if (!names.count(need)) {
            error = where(node.path, "components") + "component '" + c->type().name +
                    "' needs an object named \"" + need + "\" in the scene; add it";
            return false;
          }
    }
    return true;
  }
  static GameObject* rootOf(GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
  }
  bool isSceneTemplate(GameObject* o) const {
    for (auto* t : sceneTemplateObjs_)
      if (t == o) return true;
    return false;
  }

  // Only roots are released. Shared templates that the engine already had are not in sharedBuilt_,
  // so they stay. The lists are cleared, so a second call does nothing.
  void freeAll() {
    for (auto* r : roots_) w_.release(*r);
    for (auto* t : sceneTemplateObjs_) w_.release(*t);
    for (auto* t : sharedBuilt_) w_.release(*t);
    roots_.clear();
    sceneTemplateObjs_.clear();
    sharedBuilt_.clear();
  }
};

bool SceneLoader::build(const std::string& file, Built& out, std::string& error) {
  Json scene;
  if (!parseFile(file, scene, error)) return false;
  return buildJson(scene, file, out, error);
}

// Checks the top level and runs the passes. out is written only on success; on failure it is left
// as it was and error names the cause.
bool SceneLoader::buildJson(const Json& scene, const std::string& file, Built& out,
                            std::string& error) {
  error.clear();
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    error = file + ": a scene is {\"templates\": {...}, \"objects\": [...]}";
    return false;
  }
  for (auto& [k, v] : scene.items())
    if (k != "objects" && k != "templates" && k != "comment") {
      error = file + ": unknown key '" + k + "' (a scene has: objects, templates)";
      return false;
    }
  const Json* templates = scene.contains("templates") ? &scene["templates"] : nullptr;
  if (templates && !templates->is_object()) {
    error = file + ": \"templates\" must map names to objects";
    return false;
  }
  SceneBuilder b(world_, file, templates);
  bool ok = true;
  for (auto& o : scene["objects"])
    if (!b.buildTree(o, nullptr, "", nullptr, false, error)) {
      ok = false;
      break;
    }
  // Every scene template is built, used or not, so that its data is checked too.
  if (ok && templates)
    for (auto& [name, def] : templates->items())
      if (!b.templateObject(name, error)) {
        ok = false;
        break;
      }
  // setFields has to come first: it may add template nodes and fills templatesUsed_, and the
  // checks need both complete. The first failure skips the rest and leaves its message.
  ok = ok && b.setFields(error) && b.checkRequired(error) && b.checkClipEvents(error) &&
       b.checkAnchors(error);
  if (!ok) {
    b.freeAll();
    return false;
  }
  // The shared templates built by this load go to the engine and are not in out; the caller gets
  // just the scene's roots and its own templates.
  world_.keepTemplates(b.sharedBuilt_);
  out.roots = b.roots_;
  out.templates = b.sceneTemplateObjs_;
  return true;
}

// A missing folder is no error, since templates are optional. The definitions are only filed here;
// mistakes inside one show up when a scene uses it.
bool SceneLoader::loadTemplateDir(Engine& world, const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;
  for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    Json j;
    if (!parseFile(e.path().string(), j, error)) return false;
    std::string name = fs::relative(e.path(), dir).replace_extension().generic_string();
    // A template is known by its file name without folders ("hazards/arrow.json" is "arrow")
    // unless it names itself.
    name = fs::path(name).filename().string();
    if (j.is_object() && j.contains("name") && j["name"].is_string())
      name = j["name"].get<std::string>();
    // Refused, because the order in which the folder is walked is not defined and the winner would
    // be left to chance.
    if (world.assets().definition("template", name)) {
      error = e.path().string() + ": a second template named '" + name + "'";
      return false;
    }
    world.assets().add("template", name, std::move(j));
  }
  return true;
}

}  // namespace ember
