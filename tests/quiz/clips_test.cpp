// Answer pictures and prompt clips as the quizzes use them.
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

using Clips = QuizFixture;

TEST_F(Clips, TouchWhilePromptSpeaksAnswersAtOnce) {
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(550));  // question 1 set up at 542, its prompt speaking
  EXPECT_EQ(driver.labelOf(path("audio_pregunta1_mc")), "");
  EXPECT_GE(driver.frameOf(path("audio_pregunta1_mc")), 2);
  ASSERT_TRUE(driver.click(path("imagen3")));
  EXPECT_EQ(frame(), 679);
  EXPECT_EQ(field("v_respuesta_usuario_1"), "Imagen 3");
  EXPECT_EQ(field("v_valor_respuesta_1"), "Incorrecta");
  EXPECT_EQ(player().incorrectas(), 1);
}

TEST_F(Clips, RightPictureWritesNothingItselfTheRightAnswerFrameRecords) {
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(641));
  // Take the picture's own effect apart from the frame's: stop the frame script
  // from running by reading the field the moment the jump lands.
  ASSERT_EQ(field("v_respuesta_usuario_1"), "");
  ASSERT_TRUE(driver.click(path("imagen1")));
  EXPECT_EQ(frame(), 642);
  EXPECT_EQ(field("v_respuesta_usuario_1"), "Imagen 1");
  EXPECT_EQ(field("v_valor_respuesta_1"), "Correcta");
  EXPECT_EQ(player().correctas(), 1);
  ASSERT_TRUE(stepTo(806)) << "the jump lands on p2";
  EXPECT_EQ(root()->currentFrameLabel(), "p2");
  EXPECT_EQ(field("v_id_pregunta_2"), "") << "p2 lies before question 2's set-up frame";
  EXPECT_TRUE(stepTo(808));
  EXPECT_EQ(field("v_id_pregunta_2"), "2");
}

TEST_F(Clips, PromptClipReplaysOnTouchAndRestsWithoutChangingTheQuiz) {
  load("U1/evaluacion1");
  for (int k = 0; k < 4; ++k) touchAtWait(player().table().questions[k], player().table().questions[k].right);
  ASSERT_TRUE(stepTo(1710));  // question 5 waits; its clip has a spoken part of 31 frames
  driver.step(40);
  const std::string clip = path("audio_pregunta5_mc");
  EXPECT_EQ(driver.labelOf(clip), "normal");
  EXPECT_FALSE(driver.playing(clip));
  ASSERT_TRUE(driver.click(clip));
  EXPECT_EQ(driver.labelOf(clip), "in");
  driver.step(10);
  ASSERT_TRUE(driver.click(clip));  // touched while speaking: starts over
  EXPECT_EQ(driver.frameOf(clip), 2);
  driver.step(28);
  EXPECT_EQ(driver.frameOf(clip), 30);
  EXPECT_TRUE(driver.playing(clip));
  driver.step(1);  // frame 31 ends the spoken part
  EXPECT_EQ(driver.labelOf(clip), "normal");
  driver.step(5);
  EXPECT_EQ(driver.labelOf(clip), "normal");
  EXPECT_EQ(frame(), 1710);
  EXPECT_EQ(field("v_respuesta_usuario_5"), "");
  EXPECT_EQ(player().correctas() + player().incorrectas(), 4);
}

TEST_F(Clips, EveryQuestionIsAskedOnceInNormalPlay) {
  load("U1/evaluacion1");
  for (const auto& q : player().table().questions) {
    touchAtWait(q, q.right == 1 ? 2 : 1);
    ASSERT_FALSE(HasFatalFailure());
    // The pictures are gone once the question is answered.
    EXPECT_EQ(driver.find(path("imagen1")), nullptr);
  }
  ASSERT_TRUE(stepTo(2429));
  EXPECT_EQ(player().incorrectas(), 7);
  EXPECT_EQ(player().correctas(), 0);
}

}  // namespace
}  // namespace quiztest
