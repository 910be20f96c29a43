#include "console/Console.h"

#include <cmath>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/Registry.h"
#include "reflect/ValueText.h"

namespace engine {
namespace {

std::string err(const std::string& reason) { return "error: " + reason; }

std::string join(const Console::Words& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to && k < w.size(); ++k) {
        if (k > from) out += ' ';
        out += w[k];
    }
    return out;
}

bool splitMember(std::string_view s, std::string& type, std::string& member) {
    std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= s.size()) return false;
    type = std::string(s.substr(0, dot));
    member = std::string(s.substr(dot + 1));
    return true;
}

std::string formatVec(Vec3 v) { return formatValue(Value::ofVec3(v)); }

bool parseVecWords(const Console::Words& w, std::size_t from, Vec3& out) {
    if (w.size() != from + 3) return false;
    for (int k = 0; k < 3; ++k)
        if (!parseFloat(w[from + k], out[k])) return false;
    return true;
}

}  // namespace

Console::Console(World& world) : world_(world) { addBuiltins(); }

void Console::addCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

bool Console::split(std::string_view line, Words& out, std::string& error) {
    out.clear();
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
        if (k >= line.size()) break;
        std::string word;
        if (line[k] == '"') {
            std::size_t end = line.find('"', k + 1);
            if (end == std::string_view::npos) {
                error = "unterminated quote";
                return false;
            }
            word = std::string(line.substr(k + 1, end - k - 1));
            k = end + 1;
        } else {
            std::size_t end = k;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            word = std::string(line.substr(k, end - k));
            k = end;
        }
        out.push_back(std::move(word));
    }
    return true;
}

bool Console::execute(std::string_view line, std::string& output) {
    // A '#' outside quotes starts a comment.
    bool inQuote = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] == '"') inQuote = !inQuote;
        if (line[k] == '#' && !inQuote) {
            line = line.substr(0, k);
            break;
        }
    }
    Words w;
    std::string splitError;
    if (!split(line, w, splitError)) {
        output = err(splitError);
        failed_ = true;
        return true;
    }
    if (w.empty()) return false;
    output = run(w);
    if (output.rfind("error:", 0) == 0) failed_ = true;
    return true;
}

std::string Console::run(const Words& w) {
    auto it = commands_.find(w[0]);
    if (it == commands_.end()) return err("unknown command '" + w[0] + "'");
    return it->second(w);
}

GameObject* Console::findTarget(std::string_view target, std::string& error) const {
    if (target.empty()) {
        error = "missing target";
        return nullptr;
    }
    if (target.front() == '@') {
        std::string_view typeName = target.substr(1);
        const TypeInfo* type = Registry::get().find(typeName);
        if (!type) {
            error = "unknown type '" + std::string(typeName) + "'";
            return nullptr;
        }
        // The first active and enabled one, else the first in load order (a component on an
        // inactive object can still be reached, as a button bound to it would).
        for (bool activeOnly : {true, false})
            for (const auto& o : world_.objects()) {
                if (activeOnly && !o->activeInHierarchy()) continue;
                for (const auto& c : o->components())
                    if (c->type() && c->type()->isA(type->name) && (!activeOnly || c->enabled())) return o.get();
            }
        error = "no object with " + std::string(typeName);
        return nullptr;
    }
    GameObject* o = world_.findByPath(target);
    if (!o) error = "no object '" + std::string(target) + "'";
    return o;
}

Component* Console::findComponentOn(GameObject& o, std::string_view type) const {
    for (const auto& c : o.components())
        if (c->type() && c->type()->isA(type)) return c.get();
    return nullptr;
}

std::string Console::tree(const std::string& target) {
    std::string out;
    std::function<void(const GameObject&, int)> show = [&](const GameObject& o, int depth) {
        if (!out.empty()) out += '\n';
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name();
        if (!o.activeSelf()) out += " (inactive)";
        if (!o.tag().empty()) out += " #" + o.tag();
        if (o.keepAlive()) out += " (kept alive)";
        for (const auto& c : o.components()) {
            out += " [" + std::string(c->typeName());
            if (!c->enabled()) out += " disabled";
            out += "]";
        }
        for (const GameObject* ch : o.children()) show(*ch, depth + 1);
    };
    if (!target.empty()) {
        std::string e;
        GameObject* o = findTarget(target, e);
        if (!o) return err(e);
        show(*o, 0);
        return out;
    }
    for (const auto& o : world_.objects())
        if (!o->parent()) show(*o, 0);
    return out.empty() ? "-" : out;
}

void Console::addBuiltins() {
    auto needArgs = [](const Words& w, std::size_t n, const char* usage) -> std::string {
        if (w.size() < n) return err(std::string("usage: ") + usage);
        return "";
    };

    addCommand("launch", [this](const Words&) {
        SceneSource* s = world_.sceneSource();
        std::string name = s ? s->sceneName(0) : "";
        std::string e;
        if (name.empty()) return err("no scene at build index 0");
        if (!world_.loadNow(name, e)) return err(e);
        return std::string("ok");
    });
    addCommand("load", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "load SCENE"); !u.empty()) return u;
        std::string name = w[1];
        std::int32_t index = 0;
        if (parseInt(name, index)) {
            SceneSource* s = world_.sceneSource();
            name = s ? s->sceneName(index) : "";
            if (name.empty()) return err("no scene at build index " + w[1]);
        }
        std::string e;
        if (!world_.loadNow(name, e)) return err(e);
        return std::string("ok");
    });
    addCommand("step", [this](const Words& w) {
        std::int32_t n = 1;
        if (w.size() > 1 && (!parseInt(w[1], n) || n < 0)) return err("bad frame count '" + w[1] + "'");
        if (!runFrame_) return err("no frame loop");
        for (std::int32_t k = 0; k < n && !quit_; ++k) runFrame_(dt_);
        return std::string("ok");
    });
    addCommand("run", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "run SECONDS"); !u.empty()) return u;
        float seconds = 0;
        if (!parseFloat(w[1], seconds) || seconds < 0) return err("bad seconds '" + w[1] + "'");
        if (!runFrame_) return err("no frame loop");
        // Count frames rather than add up floats, so that `run 1` at 1/60 is exactly 60 frames.
        auto frames = static_cast<long long>(std::ceil(seconds / dt_ - 1e-4));
        if (frames > 10'000'000) return err("too long");
        for (long long k = 0; k < frames && !quit_; ++k) runFrame_(dt_);
        return std::string("ok");
    });
    addCommand("dt", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "dt SECONDS"); !u.empty()) return u;
        float dt = 0;
        if (!parseFloat(w[1], dt) || dt <= 0 || dt > 10) return err("bad frame time '" + w[1] + "'");
        dt_ = dt;
        return std::string("ok");
    });
    addCommand("scene", [this](const Words&) {
        return world_.activeSceneName().empty() ? std::string("-") : world_.activeSceneName();
    });
    addCommand("exists", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "exists TARGET"); !u.empty()) return u;
        std::string e;
        return std::string(findTarget(w[1], e) ? "true" : "false");
    });
    addCommand("active", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "active TARGET"); !u.empty()) return u;
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        return std::string(o->activeInHierarchy() ? "true" : "false");
    });
    addCommand("get", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 3, "get TARGET Type.field"); !u.empty()) return u;
        std::string e, type, field;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        if (!splitMember(w[2], type, field)) return err("expected Type.field, got '" + w[2] + "'");
        if (type == "Transform") {
            if (field == "position") return formatVec(o->position());
            if (field == "rotation") return formatVec(toEulerDegrees(o->rotation()));
            if (field == "localPosition") return formatVec(o->localPosition);
            if (field == "scale") return formatVec(o->localScale);
            return err("Transform has no field '" + field + "'");
        }
        Component* c = findComponentOn(*o, type);
        if (!c) return err(w[1] + " has no " + type);
        const FieldInfo* f = c->type()->findField(field);
        if (!f) return err(type + " has no field '" + field + "'");
        if (f->kind == FieldKind::Event) {
            Event* ev = f->event(*c);
            return std::to_string(ev->listenerCount()) + " listeners";
        }
        return formatValue(f->get(*c));
    });
    addCommand("set", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 4, "set TARGET Type.field VALUE"); !u.empty()) return u;
        std::string e, type, field;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        if (!splitMember(w[2], type, field)) return err("expected Type.field, got '" + w[2] + "'");
        std::string text = join(w, 3, w.size());
        if (type == "Transform") {
            Vec3 v;
            if (!parseVecWords(w, 3, v)) return err("a vector needs three numbers: x y z");
            if (field == "position") o->setPosition(v);
            else if (field == "rotation") o->setRotation(eulerDegrees(v));
            else if (field == "localPosition") o->localPosition = v;
            else if (field == "scale") o->localScale = v;
            else return err("Transform has no field '" + field + "'");
            world_.notifyTeleported(*o);
            return std::string("ok");
        }
        Component* c = findComponentOn(*o, type);
        if (!c) return err(w[1] + " has no " + type);
        const FieldInfo* f = c->type()->findField(field);
        if (!f) return err(type + " has no field '" + field + "'");
        Value v;
        if (!parseValue(text, *f, world_, v, e)) return err(e);
        if (!f->set(*c, v)) return err("value does not fit " + type + "." + field);
        return std::string("ok");
    });
    addCommand("call", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 3, "call TARGET Type.operation [ARG]"); !u.empty()) return u;
        std::string e, type, opName;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        if (!splitMember(w[2], type, opName)) return err("expected Type.operation, got '" + w[2] + "'");
        Component* c = findComponentOn(*o, type);
        if (!c) return err(w[1] + " has no " + type);
        const OpInfo* op = c->type()->findOp(opName);
        if (!op) return err(type + " has no operation '" + opName + "'");
        OpArg arg;
        switch (op->arg) {
            case ArgKind::None:
                if (w.size() > 3) return err(opName + " takes no argument");
                break;
            case ArgKind::Int:
                if (w.size() != 4 || !parseInt(w[3], arg.i)) return err(opName + " takes one integer");
                arg.f = static_cast<float>(arg.i);
                break;
            case ArgKind::Float:
                if (w.size() != 4 || !parseFloat(w[3], arg.f)) return err(opName + " takes one number");
                break;
            case ArgKind::Component: return err(opName + " takes a component and cannot be called here");
        }
        op->call(*c, arg);
        return std::string("ok");
    });
    addCommand("static", [](const Words& w) {
        if (w.size() < 2) return err("usage: static Type.field");
        const StaticInfo* s = Registry::get().findStatic(w[1]);
        if (!s) return err("no published static '" + w[1] + "'");
        return formatValue(s->get());
    });
    auto pointer = [this](const Words& w, const char* opName, bool needInteractable) -> std::string {
        if (w.size() < 2) return err(std::string("usage: ") + w[0] + " TARGET");
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        for (const auto& c : o->components()) {
            const OpInfo* op = c->type() ? c->type()->findOp(opName) : nullptr;
            if (!op) continue;
            if (needInteractable) {
                const FieldInfo* f = c->type()->findField("interactable");
                bool interactable = !f || f->get(*c).b;
                if (!o->activeInHierarchy() || !c->enabled() || !interactable) return err("not interactable");
            } else if (!o->activeInHierarchy()) {
                return err("not active");
            }
            op->call(*c, OpArg{});
            return "ok";
        }
        return err(w[1] + " is not a UI control");
    };
    addCommand("click", [pointer](const Words& w) { return pointer(w, "Click", true); });
    addCommand("press", [pointer](const Words& w) { return pointer(w, "PointerDown", false); });
    addCommand("release", [pointer](const Words& w) { return pointer(w, "PointerUp", false); });
    addCommand("activate", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 3, "activate TARGET true|false"); !u.empty()) return u;
        if (w[2] != "true" && w[2] != "false") return err("expected true or false, got '" + w[2] + "'");
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        o->setActive(w[2] == "true");
        return std::string("ok");
    });
    addCommand("destroy", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "destroy TARGET"); !u.empty()) return u;
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        world_.destroy(o);
        return std::string("ok");
    });
    addCommand("pos", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 2, "pos TARGET"); !u.empty()) return u;
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        return formatVec(o->position());
    });
    addCommand("move", [this, needArgs](const Words& w) {
        if (auto u = needArgs(w, 5, "move TARGET X Y Z"); !u.empty()) return u;
        std::string e;
        GameObject* o = findTarget(w[1], e);
        if (!o) return err(e);
        Vec3 v;
        if (!parseVecWords(w, 2, v)) return err("a position needs three numbers: X Y Z");
        o->setPosition(v);
        world_.notifyTeleported(*o);
        return std::string("ok");
    });
    addCommand("timescale", [this](const Words&) { return formatFloat(world_.timeScale()); });
    addCommand("store", [this](const Words& w) {
        if (w.size() < 3 || (w[1] != "get" && w[1] != "set")) return err("usage: store get ENTRY | store set ENTRY VALUE");
        const char* key = keyOf_ ? keyOf_(w[2]) : nullptr;
        if (!key) return err("unknown entry '" + w[2] + "'");
        if (w[1] == "get") return std::to_string(world_.store().getInt(key));
        std::int32_t v = 0;
        if (w.size() != 4 || !parseInt(w[3], v)) return err("store set needs an integer value");
        world_.store().setInt(key, v);
        return std::string("ok");
    });
    addCommand("log", [](const Words&) { return takeLogLines(); });
    addCommand("expect", [this](const Words& w) {
        // The first lone "=" ends the query: a value may itself hold "=" (a log line).
        std::size_t eq = 0;
        for (std::size_t k = 1; k < w.size(); ++k)
            if (w[k] == "=") {
                eq = k;
                break;
            }
        if (eq < 2) return err("usage: expect COMMAND ... = VALUE");
        Words query(w.begin() + 1, w.begin() + static_cast<long>(eq));
        if (query[0] == "expect") return err("expect cannot nest");
        std::string expected = join(w, eq + 1, w.size());
        std::string actual = run(query);
        if (actual != expected) return err("expected " + expected + ", got " + actual);
        return std::string("ok");
    });
    addCommand("tree", [this](const Words& w) { return tree(w.size() > 1 ? w[1] : ""); });
    addCommand("quit", [this](const Words&) {
        quit_ = true;
        return std::string("ok");
    });
    // Commands whose module is not part of this build answer with a reason until it registers them.
    for (const char* name : {"joystick", "look", "ads", "bot", "screenshot", "net"}) {
        std::string n = name;
        addCommand(n, [n](const Words&) { return err(n + " is not available in this build"); });
    }
}

}  // namespace engine
