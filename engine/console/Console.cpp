/*
 * Turns one line of script text into a command call and a text reply. execute cuts off a comment,
 * splits the rest into words and passes them to run, which looks the first word up in a map of
 * handlers. The built-ins sit in a table of functions with word limits, and addBuiltins wraps each
 * row in a handler that checks those limits before the function indexes its words. Commands on
 * scene objects find them with findTarget and reach component members through the type registry.
 * Commands that wrap another command call run again, and errors travel as plain text with a fixed
 * prefix.
 */
#include "console/Console.h"

#include <cmath>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/ParseNumber.h"
#include "core/World.h"
#include "reflect/Registry.h"
#include "reflect/ValueText.h"

namespace engine {
namespace {

// execute recognises a failed command by this prefix alone, so an error reply has to be built here
// or start with the same "error:" text.
std::string err(const std::string& reason) {
    return "error: " + reason;
}

// Puts single spaces between words, so `a   b` typed without quotes comes back as `a b`, while
// spaces inside a quoted word survive. A range that starts at or past the end gives an empty
// string.
std::string join(const Console::Words& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to && k < w.size(); ++k) {
        if (k > from) out += ' ';
        out += w[k];
    }
    return out;
}

// Cuts at the first dot: `A.b.c` gives type `A` and member `b.c`. Without a dot, or with nothing
// before or after it, the result is false and both outputs stay as they were.
bool splitMember(std::string_view s, std::string& type, std::string& member) {
    std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= s.size()) return false;
    type = std::string(s.substr(0, dot));
    member = std::string(s.substr(dot + 1));
    return true;
}

std::string formatVec(Vec3 v) {
    return formatValue(Value::ofVec3(v));
}

// Wants exactly three words from `from` to the end, so extra words fail as well as missing ones. A
// bad second number returns false with the first already written, so `out` is only meaningful on
// true.
bool parseVecWords(const Console::Words& w, std::size_t from, Vec3& out) {
    if (w.size() != from + 3) return false;
    for (int k = 0; k < 3; ++k)
        if (!parseNumber(w[from + k], out[k])) return false;
    return true;
}

}  // namespace

Console::Console(World& world) : world_(world) {
    addBuiltins();
}

void Console::addCommand(const std::string& name, Handler handler) {
    // Assigning through operator[] is what lets a later registration take over a built-in or a
    // placeholder; an insert would keep the old handler.
    commands_[name] = std::move(handler);
}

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
            // Leaves out both quotes: for `"a b"` at k = 0, end is 4, the word is the 3 characters
            // from index 1, and reading resumes at 5. Quotes with nothing between them still add
            // an empty word.
            word = std::string(line.substr(k + 1, end - k - 1));
            k = end + 1;
        } else {
            // A quote in the middle of an unquoted word is an ordinary character here; only one at
            // the start of a word opens a quoted word.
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
    // No space is needed before the '#': `load a#b` runs as `load a`. The cut comes before split,
    // so a lone quote inside a comment cannot raise the open-quote error.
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
        // No command ran, but the result is still true so that the caller prints the error.
        output = err(splitError);
        failed_ = true;
        return true;
    }
    if (w.empty()) return false;
    output = run(w);
    // Only the reply of the whole line is looked at here. failed_ is not cleared again, so one
    // failed line marks the console for the rest of its life.
    if (output.rfind("error:", 0) == 0) failed_ = true;
    return true;
}

// Returns the reply as text and leaves failed_ alone. within and expect rely on this: an error
// from the command they wrap is first of all a string they can inspect. `w` must hold at least one
// word.
std::string Console::run(const Words& w) {
    auto it = commands_.find(w[0]);
    if (it == commands_.end()) return err("unknown command '" + w[0] + "'");
    return it->second(w);
}

// `@Type` searches the world's objects for a component of that type or one derived from it; other
// text goes to the world as a path. The pointer is borrowed, not owned by the caller.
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
                // Applies to the first pass only. If the first object has a disabled match and the
                // third an active, enabled one, the third wins; the first is returned only when
                // the whole first pass finds nothing.
                if (activeOnly && !o->activeInHierarchy()) continue;
                for (const auto& c : o->components())
                    if (c->type() && c->type()->isA(type->name) && (!activeOnly || c->enabled()))
                        return o.get();
            }
        error = "no object with " + std::string(typeName);
        return nullptr;
    }
    GameObject* o = world_.findByPath(target);
    if (!o) error = "no object '" + std::string(target) + "'";
    return o;
}

// Wraps the bare reason from findTarget into a finished reply, so a command can return `line` as
// it is when the result is null. On success `line` is not touched.
GameObject* Console::targetOrFail(std::string_view target, std::string& line) const {
    std::string e;
    GameObject* o = findTarget(target, e);
    if (!o) line = err(e);
    return o;
}

// The names come out in the map's sorted order, not in the order of registration.
std::vector<std::string> Console::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : commands_) names.push_back(name);
    return names;
}

// quit_ is tested before each frame, so a quit raised during a frame ends the batch after that
// frame. step and run check runFrame_ first, because calling an empty std::function throws.
void Console::runFrames(long long frames) {
    for (long long k = 0; k < frames && !quit_; ++k) runFrame_(dt_);
}

// Takes the first match in component order, derived types included, and does not ask whether it is
// enabled, so disabled components can be read and changed too. Components without type info are
// skipped, which is why callers can use type() on the result without a null check.
Component* Console::findComponentOn(GameObject& o, std::string_view type) const {
    for (const auto& c : o.components())
        if (c->type() && c->type()->isA(type)) return c.get();
    return nullptr;
}

// The built-in commands. Each gets words whose count the table below has already checked.
struct Console::Builtins {
    using Run = std::string (*)(Console&, const Words&);
    struct Entry {
        const char* name;
        std::size_t minWords, maxWords;  // the command's own name included
        const char* usage;
        Run run;
    };
    // The largest size_t, so the upper limit test cannot reject a word count.
    static constexpr std::size_t kAny = static_cast<std::size_t>(-1);

    // The target's component of `type`, or null with `line` set.
    static Component* componentOrFail(Console& c, GameObject& o, const std::string& word,
                                      const std::string& type, std::string& line) {
        Component* comp = c.findComponentOn(o, type);
        if (!comp) line = err(word + " has no " + type);
        return comp;
    }

    static std::string loadScene(Console& c, const std::string& name) {
        std::string e;
        if (!c.world_.loadNow(name, e)) return err(e);
        return "ok";
    }

    static std::string launch(Console& c, const Words&) {
        SceneSource* s = c.world_.sceneSource();
        // A missing scene source is treated like an empty name, so both end in the error below.
        std::string name = s ? s->sceneName(0) : "";
        if (name.empty()) return err("no scene at build index 0");
        return loadScene(c, name);
    }

    static std::string load(Console& c, const Words& w) {
        std::string name = w[1];
        std::int32_t index = 0;
        // A word that parses as an integer is taken as a build index: `load 2` asks the scene
        // source for the name at index 2. A scene whose own name is such a number therefore cannot
        // be loaded by name.
        if (parseNumber(name, index)) {
            SceneSource* s = c.world_.sceneSource();
            name = s ? s->sceneName(index) : "";
            if (name.empty()) return err("no scene at build index " + w[1]);
        }
        return loadScene(c, name);
    }

    static std::string step(Console& c, const Words& w) {
        std::int32_t n = 1;
        // Without an argument n stays 1. `step 0` is accepted and runs no frame.
        if (w.size() > 1 && (!parseNumber(w[1], n) || n < 0)) return err("bad frame count '" + w[1] + "'");
        if (n > kMaxFrames) return err("too long");
        if (!c.runFrame_) return err("no frame loop");
        c.runFrames(n);
        return "ok";
    }

    static std::string run(Console& c, const Words& w) {
        float seconds = 0;
        if (!parseNumber(w[1], seconds) || seconds < 0) return err("bad seconds '" + w[1] + "'");
        // Count frames rather than add up floats, so that `run 1` at 1/60 is exactly 60 frames.
        // The count is checked before it becomes an integer: a huge time or a tiny frame time
        // does not fit one.
        const double frames = std::ceil(seconds / c.dt_ - 1e-4);
        // Part of a frame counts as a whole one: 0.06 s at 1/60 is 3.6 and becomes 4, while 0.05 s
        // is about 3, drops just below it by the 1e-4, and is rounded up to 3. The test is a
        // negated <= so that NaN, which fails every ordering comparison, is refused along with
        // infinity.
        if (!(frames <= static_cast<double>(kMaxFrames))) return err("too long");
        if (!c.runFrame_) return err("no frame loop");
        c.runFrames(static_cast<long long>(frames));
        return "ok";
    }

    static std::string dt(Console& c, const Words& w) {
        float dt = 0;
        // run divides by this value, so zero must not get through; exactly 10 is still accepted.
        if (!parseNumber(w[1], dt) || dt <= 0 || dt > 10) return err("bad frame time '" + w[1] + "'");
        c.dt_ = dt;
        return "ok";
    }

    static std::string scene(Console& c, const Words&) {
        // The dash keeps the reply from being empty, so `expect scene = -` can test for no active
        // scene.
        return c.world_.activeSceneName().empty() ? std::string("-") : c.world_.activeSceneName();
    }

    static std::string exists(Console& c, const Words& w) {
        std::string e;
        // The reason is dropped on purpose of the reply: an absent target is the answer "false"
        // here, not a failed command, whereas active reports it as an error.
        return c.findTarget(w[1], e) ? "true" : "false";
    }

    static std::string active(Console& c, const Words& w) {
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        return o->activeInHierarchy() ? "true" : "false";
    }

    static std::string get(Console& c, const Words& w) {
        std::string line, type, field;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        if (!splitMember(w[2], type, field)) return err("expected Type.field, got '" + w[2] + "'");
        // Transform is answered from the object itself, before the component lookup. Rotation is
        // converted to Euler degrees on the way out, and set converts it back from the same unit.
        if (type == "Transform") {
            if (field == "position") return formatVec(o->position());
            if (field == "rotation") return formatVec(toEulerDegrees(o->rotation()));
            if (field == "localPosition") return formatVec(o->localPosition);
            if (field == "scale") return formatVec(o->localScale);
            return err("Transform has no field '" + field + "'");
        }
        Component* comp = componentOrFail(c, *o, w[1], type, line);
        if (!comp) return line;
        const FieldInfo* f = comp->type()->findField(field);
        if (!f) return err(type + " has no field '" + field + "'");
        // An event has no value to format, so the reply is its number of listeners, such as `2
        // listeners`.
        if (f->kind == FieldKind::Event)
            return std::to_string(f->event(*comp)->listenerCount()) + " listeners";
        return formatValue(f->get(*comp));
    }

    static std::string set(Console& c, const Words& w) {
        std::string line, type, field;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        if (!splitMember(w[2], type, field)) return err("expected Type.field, got '" + w[2] + "'");
        if (type == "Transform") {
            Vec3 v;
            // The numbers are parsed before the field name is compared, so a line with both wrong
            // reports the vector first.
            if (!parseVecWords(w, 3, v)) return err("a vector needs three numbers: x y z");
            if (field == "position")
                o->setPosition(v);
            else if (field == "rotation")
                o->setRotation(eulerDegrees(v));
            else if (field == "localPosition")
                o->localPosition = v;
            else if (field == "scale")
                o->localScale = v;
            else
                return err("Transform has no field '" + field + "'");
            // Reached only when a known field was written, since an unknown name has returned
            // above. The world is told after the write, so that it sees the new transform; move
            // follows the same order.
            c.world_.notifyTeleported(*o);
            return "ok";
        }
        Component* comp = componentOrFail(c, *o, w[1], type, line);
        if (!comp) return line;
        const FieldInfo* f = comp->type()->findField(field);
        if (!f) return err(type + " has no field '" + field + "'");
        Value v;
        std::string e;
        // All words from index 3 on form one value, so `set T A.b 1 2 3` hands `1 2 3` to the
        // parser without needing quotes. Parsing is guided by the field's info, and the field can
        // still refuse the parsed value below.
        if (!parseValue(join(w, 3, w.size()), *f, c.world_, v, e)) return err(e);
        if (!f->set(*comp, v)) return err("value does not fit " + type + "." + field);
        return "ok";
    }

    static std::string call(Console& c, const Words& w) {
        std::string line, type, opName;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        if (!splitMember(w[2], type, opName)) return err("expected Type.operation, got '" + w[2] + "'");
        Component* comp = componentOrFail(c, *o, w[1], type, line);
        if (!comp) return line;
        const OpInfo* op = comp->type()->findOp(opName);
        if (!op) return err(type + " has no operation '" + opName + "'");
        OpArg arg;
        // The table sets no upper word limit for call, so the exact count is checked per kind:
        // three words without an argument, four with one. The count test also stands before w[3]
        // is read.
        switch (op->arg) {
            case ArgKind::None:
                if (w.size() > 3) return err(opName + " takes no argument");
                break;
            case ArgKind::Int:
                if (w.size() != 4 || !parseNumber(w[3], arg.i)) return err(opName + " takes one integer");
                // An integer argument is passed in both forms: `call T A.b 3` gives i = 3 and f =
                // 3.0.
                arg.f = static_cast<float>(arg.i);
                break;
            case ArgKind::Float:
                if (w.size() != 4 || !parseNumber(w[3], arg.f)) return err(opName + " takes one number");
                break;
            case ArgKind::Component:
                return err(opName + " takes a component and cannot be called here");
        }
        op->call(*comp, arg);
        return "ok";
    }

    static std::string publishedStatic(Console&, const Words& w) {
        const StaticInfo* s = Registry::get().findStatic(w[1]);
        if (!s) return err("no published static '" + w[1] + "'");
        return formatValue(s->get());
    }

    // click, press and release: the target's UI control runs its pointer operation.
    static std::string pointer(Console& c, const Words& w, const char* opName, bool needInteractable) {
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        // The first component that has the operation decides. If its state refuses the action, the
        // command ends with an error and later components are not tried.
        for (const auto& comp : o->components()) {
            const OpInfo* op = comp->type() ? comp->type()->findOp(opName) : nullptr;
            if (!op) continue;
            if (needInteractable) {
                const FieldInfo* f = comp->type()->findField("interactable");
                // A control without an `interactable` field counts as interactable; one that has
                // the field is read as a bool.
                bool interactable = !f || f->get(*comp).b;
                if (!o->activeInHierarchy() || !comp->enabled() || !interactable)
                    return err("not interactable");
            } else if (!o->activeInHierarchy()) {
                return err("not active");
            }
            op->call(*comp, OpArg{});
            return "ok";
        }
        return err(w[1] + " is not a UI control");
    }
    static std::string click(Console& c, const Words& w) { return pointer(c, w, "Click", true); }
    // press and release pass false, so they only need the object to be active in the hierarchy;
    // click also needs the component enabled and interactable.
    static std::string press(Console& c, const Words& w) { return pointer(c, w, "PointerDown", false); }
    static std::string release(Console& c, const Words& w) { return pointer(c, w, "PointerUp", false); }

    static std::string activate(Console& c, const Words& w) {
        // Checked up front because the comparison below would turn a misspelt word into false and
        // deactivate the object.
        if (w[2] != "true" && w[2] != "false") return err("expected true or false, got '" + w[2] + "'");
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        o->setActive(w[2] == "true");
        return "ok";
    }

    static std::string destroy(Console& c, const Words& w) {
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        c.world_.destroy(o);
        return "ok";
    }

    static std::string pos(Console& c, const Words& w) {
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        return formatVec(o->position());
    }

    // The two targets of w[1] and w[2]; on failure `line` holds the error.
    static bool twoTargets(Console& c, const Words& w, GameObject*& a, GameObject*& b, std::string& line) {
        a = c.targetOrFail(w[1], line);
        // The second lookup runs only if the first succeeded, so `line` keeps the first error. A
        // null `b` therefore stands for a failure of either target.
        b = a ? c.targetOrFail(w[2], line) : nullptr;
        return b != nullptr;
    }

    static std::string dist(Console& c, const Words& w) {
        std::string line;
        GameObject *a = nullptr, *b = nullptr;
        if (!twoTargets(c, w, a, b, line)) return line;
        return formatFloat(glm::distance(a->position(), b->position()));
    }

    // How far TARGET lies in front of FROM, along FROM's facing (negative: behind it).
    static std::string ahead(Console& c, const Words& w) {
        std::string line;
        GameObject *a = nullptr, *from = nullptr;
        if (!twoTargets(c, w, a, from, line)) return line;
        // The dot product keeps only the part of the offset along the facing: with an offset of
        // (3, 0, 4) and a facing of (0, 0, 1) the result is 4, and the 3 sideways does not count.
        return formatFloat(glm::dot(a->position() - from->position(), from->forward()));
    }

    // Whether the number a query prints lies in [LOW, HIGH]: positions and distances that physics
    // and animation make are never round numbers.
    static std::string within(Console& c, const Words& w) {
        float low = 0.f, high = 0.f;
        if (!parseNumber(w[1], low) || !parseNumber(w[2], high)) return err("bad bounds");
        // Words 1 and 2 are the bounds and the query starts at 3; the table's minimum of four
        // words guarantees that query[0] exists.
        Words query(w.begin() + 3, w.end());
        if (query[0] == "expect" || query[0] == "within") return err("within cannot nest");
        const std::string printed = c.run(query);
        float value = 0.f;
        // If the query itself failed, its error text lands here and is quoted in the new error.
        // Otherwise `within 0 5 dist A B` with a printed distance of 3.2 answers true, and a value
        // equal to a bound counts as inside.
        if (!parseNumber(printed, value)) return err("not a number: " + printed);
        return value >= low && value <= high ? "true" : "false";
    }

    static std::string move(Console& c, const Words& w) {
        std::string line;
        GameObject* o = c.targetOrFail(w[1], line);
        if (!o) return line;
        Vec3 v;
        if (!parseVecWords(w, 2, v)) return err("a position needs three numbers: X Y Z");
        o->setPosition(v);
        c.world_.notifyTeleported(*o);
        return "ok";
    }

    // The picture's hit-stop asked for since the last `hold`, taken as a window's clock takes it.
    static std::string hold(Console& c, const Words&) {
        const World::PresentationHold h = c.world_.takePresentationHold();
        return std::to_string(h.frames) + " " + formatFloat(static_cast<float>(h.slowSeconds)) + " " +
               formatFloat(static_cast<float>(h.slowSpeed));
    }

    static std::string timescale(Console& c, const Words&) { return formatFloat(c.world_.timeScale()); }

    static std::string store(Console& c, const Words& w) {
        const std::string usage = err("usage: store get ENTRY | store set ENTRY VALUE");
        if (w[1] != "get" && w[1] != "set") return usage;
        // `store get ENTRY VALUE` has four words and passes the table's limit, so the extra word
        // is caught here.
        if (w[1] == "get" && w.size() != 3) return usage;
        // Without a resolver set, each entry name is reported as unknown.
        const char* key = c.keyOf_ ? c.keyOf_(w[2]) : nullptr;
        if (!key) return err("unknown entry '" + w[2] + "'");
        if (w[1] == "get") return std::to_string(c.world_.store().getInt(key));
        std::int32_t v = 0;
        // `store set ENTRY` passes the table with three words, so the count has to be tested
        // before w[3] is read.
        if (w.size() != 4 || !parseNumber(w[3], v)) return err("store set needs an integer value");
        c.world_.store().setInt(key, v);
        // A script reads "ok" as saved: the writer's thread has had its try.
        c.world_.store().settle();
        return "ok";
    }

    static std::string log(Console& c, const Words&) {
        // The game's writes of the steps before are on disk (or failed) before their lines are read.
        c.world_.store().settle();
        return takeLogLines();
    }

    static std::string expect(Console& c, const Words& w) {
        // The first lone "=" ends the query: a value may itself hold "=" (a log line).
        std::size_t eq = 0;
        for (std::size_t k = 1; k < w.size(); ++k)
            if (w[k] == "=") {
                eq = k;
                break;
            }
        // eq is still 0 when no lone "=" was found and 1 when nothing stands before it. From 2
        // upward the query holds at least one word, which the next lines depend on.
        if (eq < 2) return err("usage: expect COMMAND ... = VALUE");
        Words query(w.begin() + 1, w.begin() + static_cast<long>(eq));
        if (query[0] == "expect") return err("expect cannot nest");
        // For `expect pos A = 1 2 3`, eq is 3, the query is `pos A` and the expected text is `1 2
        // 3`. With nothing after the "=", an empty reply is expected.
        std::string expected = join(w, eq + 1, w.size());
        std::string actual = c.run(query);
        // The comparison is on exact text, errors included: `expect step x = error: bad frame
        // count 'x'` answers ok, and the line does not count as failed.
        if (actual != expected) return err("expected " + expected + ", got " + actual);
        return "ok";
    }

    static std::string tree(Console& c, const Words& w) {
        std::string out;
        // A std::function rather than a plain lambda, because the body calls itself by name for
        // the children. Each level adds two spaces, so an object at depth 2 is indented by four.
        std::function<void(const GameObject&, int)> show = [&](const GameObject& o, int depth) {
            if (!out.empty()) out += '\n';
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name();
            if (!o.activeSelf()) out += " (inactive)";
            if (!o.tag().empty()) out += " #" + o.tag();
            if (o.keepAlive()) out += " (kept alive)";
            for (const auto& comp : o.components()) {
                out += " [" + std::string(comp->typeName());
                if (!comp->enabled()) out += " disabled";
                out += "]";
            }
            for (const GameObject* ch : o.children()) show(*ch, depth + 1);
        };
        if (w.size() > 1) {
            std::string line;
            GameObject* o = c.targetOrFail(w[1], line);
            if (!o) return line;
            show(*o, 0);
            return out;
        }
        // Only objects without a parent start a walk, since the rest are reached through their
        // parents; without this test a child would be printed again as a root.
        for (const auto& o : c.world_.objects())
            if (!o->parent()) show(*o, 0);
        return out.empty() ? "-" : out;
    }

    static std::string quit(Console& c, const Words&) {
        // Only raises the flag: runFrames stops on it and quitRequested reports it, so the current
        // line still gets its reply.
        c.quit_ = true;
        return "ok";
    }

    // The minimum in a row is what allows its function to read w[1], w[2] and so on unchecked.
    // Lowering one, or reading a further word in a function, needs the other side changed too.
    static constexpr Entry kTable[] = {
        {"launch", 1, 1, "launch", launch},
        {"load", 2, 2, "load SCENE", load},
        {"step", 1, 2, "step [N]", step},
        {"run", 2, 2, "run SECONDS", run},
        {"dt", 2, 2, "dt SECONDS", dt},
        {"scene", 1, 1, "scene", scene},
        {"exists", 2, 2, "exists TARGET", exists},
        {"active", 2, 2, "active TARGET", active},
        {"get", 3, 3, "get TARGET Type.field", get},
        {"set", 4, kAny, "set TARGET Type.field VALUE", set},
        {"call", 3, kAny, "call TARGET Type.operation [ARG]", call},
        {"static", 2, 2, "static Type.field", publishedStatic},
        {"click", 2, 2, "click TARGET", click},
        {"press", 2, 2, "press TARGET", press},
        {"release", 2, 2, "release TARGET", release},
        {"activate", 3, 3, "activate TARGET true|false", activate},
        {"destroy", 2, 2, "destroy TARGET", destroy},
        {"pos", 2, 2, "pos TARGET", pos},
        {"move", 5, 5, "move TARGET X Y Z", move},
        {"dist", 3, 3, "dist TARGET TARGET", dist},
        {"ahead", 3, 3, "ahead TARGET FROM", ahead},
        {"within", 4, kAny, "within LOW HIGH COMMAND ...", within},
        {"timescale", 1, 1, "timescale", timescale},
        {"hold", 1, 1, "hold", hold},
        {"store", 3, 4, "store get ENTRY | store set ENTRY VALUE", store},
        {"log", 1, 1, "log", log},
        {"expect", 1, kAny, "expect COMMAND ... = VALUE", expect},
        {"tree", 1, 2, "tree [TARGET]", tree},
        {"quit", 1, 1, "quit", quit},
    };
};

void Console::addBuiltins() {
    for (const Builtins::Entry& e : Builtins::kTable)
        addCommand(e.name, [this, &e](const Words& w) {
            if (w.size() < e.minWords || w.size() > e.maxWords) return err(std::string("usage: ") + e.usage);
            return e.run(*this, w);
        });
    // Commands whose module is not part of this build answer with a reason until it registers them.
    for (const char* name : {"joystick", "look", "ads", "screenshot", "pictures"}) {
        // Captured by value, so the handler owns its name. hasCommand is true for these
        // placeholders too and cannot tell them from the real command.
        std::string n = name;
        addCommand(n, [n](const Words&) { return err(n + " is not available in this build"); });
    }
}

}  // namespace engine
