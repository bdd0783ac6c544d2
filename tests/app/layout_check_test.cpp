// The layout check finds each fault a designer would mend, on small stages
// drawn by the cairo renderer, and finds none on their mended forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/driver.h"
#include "runtime/shape.h"
#include "tests/app/layout_check.h"

namespace {

// Builds a filled rectangle op in the local coordinates of whatever graphics it is added to. The
// callers here pass the ground colour and leave the line width at 2.
rt::DrawOp rect(double x, double y, double w, double h, std::uint32_t fill, double line = 2) {
  rt::DrawOp op;
  op.kind = rt::DrawOp::Rect;
  op.x = x, op.y = y, op.w = w, op.h = h;
  op.fill = true;
  op.fillColor = fill;
  op.lineWidth = line;
  op.lineColor = 0x1f3d7a;
  return op;
}

// The box x, y, w, h is what a case varies to provoke a fault; the glyphs may need less or more
// room than it. White is the default colour, meant for the blue button faces.
rt::DrawOp text(const std::string& t, double x, double y, double w, double h, double size = 18) {
  rt::DrawOp op;
  op.kind = rt::DrawOp::Text;
  op.text = t;
  op.x = x, op.y = y, op.w = w, op.h = h;
  op.fontSize = size;
  op.bold = true;
  op.textColor = 0xffffff;
  return op;
}

// A button of the course's look with its label in the box given.
std::shared_ptr<rt::Button> button(const std::string& name, double x, double y, double w, double h, rt::Rect label) {
  auto b = std::make_shared<rt::Button>();
  b->name = name;
  b->setX(x);
  b->setY(y);
  // Up, over and down get the same face and label, so a case gives the same result whichever state
  // is drawn. The label box is relative to the button's own origin, not the stage.
  for (rt::Graphics* g : {&b->up, &b->over, &b->down}) {
    g->add(rect(0, 0, w, h, 0x3366cc));
    g->add(text("Volver", label.x, label.y, label.w, label.h));
  }
  return b;
}

// A pale ground with its words in the same shape, the text box inset 10 on every side. A 200 by 44
// panel leaves 180 by 24 for words, so w and h must stay above 20.
std::shared_ptr<rt::Shape> panel(const std::string& name, double x, double y, double w, double h,
                                 const std::string& words, double size = 20) {
  auto s = std::make_shared<rt::Shape>();
  s->name = name;
  s->setX(x);
  s->setY(y);
  s->graphics.add(rect(0, 0, w, h, 0xfffbe6));
  rt::DrawOp t = text(words, 10, 10, w - 20, h - 20, size);
  // Replaces the white set by text(), which would hardly show on the pale ground.
  t.textColor = 0x333333;
  s->graphics.add(t);
  return s;
}

std::shared_ptr<rt::TextField> field(const std::string& name, double x, double y) {
  auto f = std::make_shared<rt::TextField>();
  f->name = name;
  f->type = rt::TextField::Input;
  f->border = f->background = true;
  f->width = 360, f->height = 40, f->fontSize = 22;
  f->setX(x);
  f->setY(y);
  f->setText("demo");
  return f;
}

struct Case {
  std::string name;
  // Draws the stage and may add rules; both are filled in before the check runs.
  std::function<void(rt::Stage&, flowtest::LayoutRules&)> build;
  std::string fault;  // a part of the one fault expected; empty: none
};

// googletest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LayoutCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCheckCases, FindsTheFaultOrNone) {
  rt::Driver driver;
  flowtest::LayoutRules rules;
  GetParam().build(driver.stage(), rules);
  rt::CairoRenderer image(1024, 768);
  // The check takes the drawn image as well as the stage, so the stage must be complete and
  // rendered first.
  image.render(driver.stage());
  auto faults = flowtest::LayoutCheck(driver.stage(), image, rules).faults();
  if (GetParam().fault.empty()) {
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    return;
  }
  ASSERT_FALSE(faults.empty()) << "no fault found";
  // One match is enough: a case still passes if the check reports further faults beside the
  // expected one.
  EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                          [](const std::string& f) { return f.find(GetParam().fault) != std::string::npos; }))
      << faults.front();
}

// Each case name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutCheckCases,
    ::testing::Values(
        Case{"label_in_the_middle",
             [](rt::Stage& s, flowtest::LayoutRules&) { s.addChild(button("b", 40, 40, 150, 60, {0, 0, 150, 60})); },
             ""},
        Case{"label_at_the_top",
             [](rt::Stage& s, flowtest::LayoutRules&) { s.addChild(button("b", 40, 40, 150, 60, {0, 4, 150, 26})); },
             "not in the middle of its face"},
        Case{"label_against_the_edge",
             [](rt::Stage& s, flowtest::LayoutRules&) { s.addChild(button("b", 40, 40, 72, 44, {0, 0, 72, 44})); },
             "too little room"},
        Case{"label_at_the_top_of_a_clip_pressed_as_a_button",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               auto c = std::make_shared<rt::Clip>();
               // Makes a plain clip count as a button. Its label box is centred at y 15 while the
               // face is centred at 28.
               c->buttonMode = true;
               c->setX(400);
               c->setY(400);
               c->graphics.add(rect(0, 0, 180, 56, 0x3366cc));
               c->graphics.add(text("START", 0, 0, 180, 30, 22));
               s.addChild(c);
             },
             "not in the middle of its face"},
        Case{"text_too_long_for_its_box",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               s.addChild(panel("p", 40, 40, 200, 44, "Usuario no registrado en Plataforma, contacta a tu docente."));
             },
             "does not fit its box"},
        Case{"button_beside_a_panel",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               // The panel ends at x 872 and the button starts at 884. They share heights 40 to
               // 64, so only this gap of 12 keeps them apart.
               s.addChild(panel("p", 152, 40, 720, 60, "Pregunta 1"));
               s.addChild(button("salir", 884, 20, 120, 44, {0, 0, 120, 44}));
             },
             ""},
        Case{"button_partly_over_a_panel",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               // This panel reaches x 912, so the button starting at 884 overlaps it by 28.
               s.addChild(panel("p", 112, 40, 800, 60, "Pregunta 1"));
               s.addChild(button("salir", 884, 20, 120, 44, {0, 0, 120, 44}));
             },
             "stands over the panel"},
        Case{"button_partly_over_a_card",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               auto card = std::make_shared<rt::Shape>();
               card->name = "card";
               card->setX(40);
               card->setY(570);
               // A ground without words. It spans x 40 to 190 and y 570 to 720, so the button
               // covers 100 by 16 of its lower left corner.
               card->graphics.add(rect(0, 0, 150, 150, 0xe3f0e3));
               s.addChild(card);
               s.addChild(button("volver", 20, 704, 120, 44, {0, 0, 120, 44}));
             },
             "stands over the ground drawn by card"},
        Case{"button_on_the_backdrop",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               auto floor = std::make_shared<rt::Shape>();
               // Spans the full stage width from y 552 down to 768. The button crosses its upper
               // edge, from 540 to 584, yet no fault is expected.
               floor->graphics.add(rect(0, 552, 1024, 216, 0xd9b382));
               s.addChild(floor);
               s.addChild(button("volver", 20, 540, 120, 44, {0, 0, 120, 44}));
             },
             ""},
        Case{"button_on_a_popup_over_a_form",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               // Order matters: later children are drawn on top. The popup hides this button
               // entirely, and "si" lies wholly inside the popup, so its overlap with "entrar"
               // must not count.
               s.addChild(button("entrar", 420, 420, 180, 56, {0, 0, 180, 56}));
               s.addChild(panel("popup", 252, 254, 520, 260, "¿Quieres salir?"));
               s.addChild(button("si", 400, 400, 120, 44, {0, 0, 120, 44}));
             },
             ""},
        Case{"popup_clear_of_the_field_it_speaks_of",
             [](rt::Stage& s, flowtest::LayoutRules& r) {
               s.addChild(field("user", 332, 266));
               s.addChild(panel("aviso", 252, 565, 520, 150, "Escribe tu usuario."));
               // The rule refers to objects by name, so both strings must match the names given
               // above. The field ends at y 306, well above the popup's top at 565.
               r.clear.push_back({"aviso", {"user"}});
             },
             ""},
        Case{"popup_over_the_field_it_speaks_of",
             [](rt::Stage& s, flowtest::LayoutRules& r) {
               s.addChild(field("user", 332, 266));
               // Spans y 254 to 404 and is wider than the field, so it covers the field's 266 to
               // 306 completely.
               s.addChild(panel("aviso", 252, 254, 520, 150, "Escribe tu usuario."));
               r.clear.push_back({"aviso", {"user"}});
             },
             "covers user"},
        Case{"text_too_long_for_its_field",
             [](rt::Stage& s, flowtest::LayoutRules&) {
               auto f = field("user", 332, 266);
               // Replaces the short "demo" text with a line far wider than the field's 360 at font
               // size 22.
               f->setText("un nombre de usuario mucho más largo que su campo");
               s.addChild(f);
             },
             "does not fit the field"}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
