/*
 * Gives tests a fixed table of nine quiz movies, eight with seven questions and four pictures each
 * and a pretest with fourteen questions and two pictures each. One function returns the table by
 * reference; each movie nests its question rows, its special prompt clips and its picture
 * definitions. Rows and picture lists run in the same question order, so index i in one belongs to
 * index i in the other, while clips name their question by number. The entries are filled by
 * position, so the order of the struct fields is part of the data.
 */
#pragma once
// The quiz movies as the course defines them: frames, labels, right pictures,
// the answer definitions behind each picture and the prompt clips with a
// definition of their own. The packages under content/ must keep these.
#include <string>
#include <vector>

namespace quiztest {

// One question's stretch of the timeline, with frames in rising order from setup to wrongFrame. In
// the first quiz, question 1 is set up on 542, waits on 641, shows the right answer from 642 to
// 678 and the wrong one from 679.
struct ExpectedQuestion {
  // promptStart is setup itself or the frame after it, as with 760 and 761 in the second quiz.
  // rightFrame directly follows wait, and jump is the last frame before wrongFrame; a changed wait
  // therefore has to move rightFrame too. Since these are all plain ints, swapping two of them in
  // a row still compiles.
  int setup, promptStart, wait, rightFrame, jump;
  // Label the right answer leads to from the jump frame: the next question's, or for the last
  // question the movie's endLabel. It can lie a little before the next set-up frame, as p2 on 806
  // does ahead of 808.
  const char* jumpTo;
  // right is a position counted from 1, so the matching entry in pictures is at right - 1. It runs
  // from 1 to 4 in the quizzes and from 1 to 2 in the pretest.
  int wrongFrame, right;
};

// Present only for a question whose prompt clip has its own definition. A question without an
// entry is not an error, and the fifth and eighth quizzes have an empty list.
struct ExpectedPromptClip {
  // Counted from 1 like the questions' own ids, so question 5 belongs to rows[4].
  int question;
  const char* definition;
  // Frame of the clip that ends its spoken part. With 31, a clip started on frame 2 is still
  // playing on 30 and goes to rest on the next step.
  int last;
};

// Everything expected of one movie. The text members point to string literals, so copies of the
// struct stay valid without owning them.
struct ExpectedQuizMovie {
  // Package path below the content folder, without the .json ending, in the form the tests pass to
  // load().
  const char* path;
  const char* tag;
  // True for the last entry alone, which also differs in its number of questions, its two pictures
  // per question and its back label.
  bool pretest;
  // finalFrame comes after the last question's wrongFrame and before exitFrame. backFrame is the
  // frame after exitFrame in the eight quizzes, but the same frame, 3879, in the pretest, so code
  // must not assume they differ.
  int finalFrame, exitFrame, backFrame;
  // Equals jumpTo of the last row, since the last right answer leads to the end: "finEVAL" in the
  // second quiz, "final" in the sixth and the pretest, "fin" in the others.
  const char* endLabel;
  const char* backLabel;
  // Set only for the second quiz, whose question and end labels carry the same ending, such as
  // p2EVAL.
  const char* suffix;  // of the bien/mal labels
  // In playing order; each question's set-up lies after the wrongFrame of the one before it.
  std::vector<ExpectedQuestion> rows;
  std::vector<ExpectedPromptClip> clips;
  // The outer index is the question and the inner one the picture position, both from 0 here. For
  // pretest question 2, right is 2 and the definition is pictures[1][1], respuestaBien_mc_155.
  // Accented names have to match the packages byte for byte.
  std::vector<std::vector<std::string>> pictures;  // per question, the definition at each position
};

// The reference stays valid until the program ends, so tests may keep it or pointers into it.
inline const std::vector<ExpectedQuizMovie>& expectedQuizMovies() {
  // Built on the first call and shared by later ones; being const, one test cannot change what
  // another compares with. A new movie needs as many picture lists as rows, because nothing here
  // checks that the two agree.
  static const std::vector<ExpectedQuizMovie> movies = {
      {"U1/evaluacion1", "eval1", false, 2429, 2591, 2592, "fin", "eval", "",
       {{542, 542, 641, 642, 678, "p2", 679, 1}, {808, 808, 908, 909, 935, "p3", 936, 2}, {1065, 1065, 1185, 1186, 1212, "p4", 1213, 4}, {1342, 1342, 1445, 1446, 1472, "p5", 1473, 4}, {1610, 1610, 1710, 1711, 1737, "p6", 1738, 1}, {1869, 1869, 1998, 1999, 2025, "p7", 2026, 3}, {2149, 2149, 2278, 2279, 2305, "fin", 2306, 2}},
       {{5, "audio_pregunta5_mc_199", 31}},
       {{"S_233", "m1_mc_154", "S_155", "S_156"}, {"m2_mc_167", "S_244", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_180", "S_246"}, {"m4_mc_186", "S_187", "S_188", "S_261"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "S_281", "S_210"}, {"c6_mccopia_214", "S_213", "S_216", "S_215"}}},
      {"U1/evaluacion2", "eval2", false, 2230, 2409, 2410, "finEVAL", "eval", "EVAL",
       {{524, 524, 623, 624, 660, "p2EVAL", 661, 1}, {760, 761, 860, 861, 887, "p3EVAL", 888, 2}, {992, 992, 1112, 1113, 1139, "p4EVAL", 1140, 1}, {1235, 1235, 1338, 1339, 1365, "p5EVAL", 1366, 1}, {1477, 1478, 1577, 1578, 1604, "p6EVAL", 1605, 1}, {1706, 1707, 1835, 1836, 1862, "sieteEVAL", 1863, 2}, {1972, 1973, 2072, 2073, 2099, "finEVAL", 2100, 2}},
       {{1, "audio_pregunta1_mc_136", 66}, {3, "audio_pregunta3_mc_165", 51}, {4, "audio_pregunta4_mc_173", 38}},
       {{"standUp_mc_140", "m1_mc_142", "m7_mccopia_143", "c7_mccopia2_144"}, {"m2_mc_157", "c2_mc_158", "m4_mccopia_162", "c4_mccopia_161"}, {"c3_mc_164", "m3_mc_163", "c5_mccopia_167", "m5_mccopia_168"}, {"m4_mc_170", "c4_mc_169", "standUp_mccopia_171", "m1_mccopia_172"}, {"c5_mc_175", "m5_mc_176", "c2_mccopia2_179", "c4_mccopia3_180"}, {"m6_mc_240", "c6_mc_239", "standUp_mccopia2_242", "m1_mccopia2_243"}, {"m7_mccopia2_244", "c7_mccopia_245", "m3_mccopia_247", "m5_mccopia2_248"}}},
      {"U1/evaluacion3", "eval3", false, 2298, 2412, 2413, "fin", "eval", "",
       {{554, 554, 653, 654, 690, "p2", 691, 1}, {802, 803, 902, 903, 929, "p3", 930, 2}, {1040, 1040, 1160, 1161, 1187, "p4", 1188, 3}, {1301, 1301, 1404, 1405, 1431, "p5", 1432, 3}, {1541, 1542, 1641, 1642, 1668, "p6", 1669, 1}, {1784, 1785, 1913, 1914, 1940, "p7", 1941, 3}, {2046, 2047, 2175, 2176, 2202, "fin", 2203, 2}},
       {{2, "audio_pregunta2_mc_75", 23}, {3, "audio_pregunta3_mc_80", 25}, {4, "audio_pregunta4_mc_86", 28}, {5, "audio_pregunta5_mc_91", 26}, {7, "audio_pregunta7_mc_102", 24}},
       {{"S_233", "m1_mc_154", "S_155", "S_156"}, {"m2_mc_167", "S_244", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_246", "standUp_mccopia2_85"}, {"m4_mc_186", "S_187", "S_261", "Símbolo18copia2_90"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "S_281", "Símbolo13copia3_100"}, {"c6_mccopia_214", "S_213", "S_216", "S_215"}}},
      {"U1/evaluacion4", "eval4", false, 2328, 2412, 2413, "fin", "eval", "",
       {{560, 560, 659, 660, 696, "p2", 697, 1}, {804, 805, 904, 905, 931, "p3", 932, 3}, {1041, 1041, 1161, 1162, 1188, "p4", 1189, 3}, {1298, 1298, 1401, 1402, 1428, "p5", 1429, 3}, {1544, 1545, 1644, 1645, 1671, "p6", 1672, 1}, {1783, 1784, 1912, 1913, 1939, "p7", 1940, 3}, {2048, 2049, 2177, 2178, 2204, "fin", 2205, 2}},
       {{4, "audio_pregunta4_mc_74", 54}, {7, "audio_pregunta7_mc_89", 57}},
       {{"S_233", "m1_mc_154", "S_155", "S_156"}, {"m2_mc_167", "c2_mc_63", "S_244", "S_170"}, {"S_179", "m3_mc_177", "S_246", "standUp_mccopia2_85"}, {"m4_mc_186", "S_187", "S_261", "Símbolo18copia2_90"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "S_281", "Símbolo13copia3_100"}, {"c6_mccopia_214", "S_213", "S_216", "S_215"}}},
      {"U1/evaluacion5", "eval5", false, 2443, 2617, 2618, "fin", "eval", "",
       {{556, 556, 655, 656, 692, "p2", 693, 1}, {822, 822, 922, 923, 949, "p3", 950, 2}, {1079, 1079, 1199, 1200, 1226, "p4", 1227, 4}, {1356, 1356, 1459, 1460, 1486, "p5", 1487, 4}, {1624, 1625, 1724, 1725, 1751, "p6", 1752, 1}, {1883, 1884, 2012, 2013, 2039, "p7", 2040, 4}, {2163, 2164, 2292, 2293, 2319, "fin", 2320, 3}},
       {},
       {{"S_233", "m1_mc_154", "S_155", "S_156"}, {"m2_mc_167", "S_244", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_180", "S_246"}, {"m4_mc_186", "S_187", "S_188", "S_261"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "c6_mc_82", "S_281"}, {"c6_mccopia_214", "Símbolo24copia_87", "S_213", "S_215"}}},
      {"U1/evaluacion6", "eval6", false, 2443, 2611, 2612, "final", "eval", "",
       {{575, 575, 674, 675, 711, "p2", 712, 1}, {841, 841, 941, 942, 968, "p3", 969, 2}, {1098, 1098, 1218, 1219, 1245, "p4", 1246, 4}, {1375, 1375, 1478, 1479, 1505, "p5", 1506, 4}, {1643, 1644, 1743, 1744, 1770, "p6", 1771, 1}, {1902, 1903, 2031, 2032, 2058, "p7", 2059, 4}, {2182, 2182, 2282, 2283, 2309, "final", 2310, 2}},
       {{5, "audio_pregunta5_mc_78", 21}},
       {{"S_233", "m1_mc_154", "S_155", "S_156"}, {"m2_mc_167", "S_244", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_180", "S_246"}, {"m4_mc_186", "S_187", "S_188", "S_261"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "c6_mc_82", "S_281"}, {"c6_mccopia_214", "S_213", "S_216", "S_215"}}},
      {"U1/evaluacion7", "eval7", false, 2446, 2598, 2599, "fin", "eval", "",
       {{584, 584, 683, 684, 720, "p2", 721, 4}, {850, 850, 950, 951, 977, "p3", 978, 1}, {1107, 1107, 1227, 1228, 1254, "p4", 1255, 4}, {1384, 1384, 1487, 1488, 1514, "p5", 1515, 4}, {1652, 1653, 1752, 1753, 1779, "p6", 1780, 1}, {1911, 1912, 2040, 2041, 2067, "p7", 2068, 4}, {2191, 2191, 2291, 2292, 2318, "fin", 2319, 1}},
       {{6, "audio_pregunta6_mc_84", 52}},
       {{"Símbolo14_58", "m1_mc_154", "S_155", "S_233"}, {"S_244", "c2_mc_63", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_180", "S_246"}, {"m4_mc_186", "S_187", "S_188", "S_261"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "c6_mc_82", "S_281"}, {"S_213", "Símbolo24copia_87", "S_216", "S_215"}}},
      {"U1/evaluacion8", "eval8", false, 2479, 2656, 2657, "fin", "eval", "",
       {{592, 592, 691, 692, 728, "p2", 729, 4}, {858, 858, 958, 959, 985, "p3", 986, 1}, {1115, 1115, 1235, 1236, 1262, "p4", 1263, 4}, {1392, 1392, 1495, 1496, 1522, "p5", 1523, 4}, {1660, 1661, 1760, 1761, 1787, "p6", 1788, 1}, {1919, 1920, 2048, 2049, 2075, "p7", 2076, 4}, {2199, 2200, 2328, 2329, 2355, "fin", 2356, 2}},
       {},
       {{"Símbolo14_58", "m1_mc_154", "S_155", "S_233"}, {"S_244", "c2_mc_63", "S_169", "S_170"}, {"S_179", "m3_mc_177", "S_180", "S_246"}, {"m4_mc_186", "S_187", "S_188", "S_261"}, {"S_265", "S_197", "S_198", "m5_mc_196"}, {"S_209", "m6_mc_208", "c6_mc_82", "S_281"}, {"c6_mccopia_214", "S_213", "S_216", "S_215"}}},
      {"PRETEST/first_evaluation_1", "pre1", true, 3756, 3879, 3879, "final", "back", "",
       {{556, 556, 589, 590, 642, "p2", 643, 1}, {757, 757, 834, 835, 897, "p3", 898, 2}, {1011, 1011, 1081, 1082, 1126, "p4", 1127, 2}, {1236, 1236, 1330, 1331, 1406, "p5", 1407, 1}, {1510, 1510, 1593, 1594, 1651, "p6", 1652, 2}, {1760, 1760, 1845, 1846, 1888, "p7", 1889, 2}, {1992, 1992, 2058, 2059, 2106, "p8", 2107, 1}, {2199, 2199, 2266, 2267, 2303, "p9", 2304, 1}, {2402, 2402, 2467, 2468, 2510, "p10", 2511, 2}, {2624, 2624, 2705, 2706, 2746, "p11", 2747, 1}, {2855, 2855, 2936, 2937, 2977, "p12", 2978, 2}, {3082, 3082, 3163, 3164, 3204, "p13", 3205, 1}, {3306, 3306, 3387, 3388, 3428, "p14", 3429, 2}, {3533, 3533, 3614, 3615, 3655, "final", 3656, 2}},
       {{5, "loc_pregunta5_mc_181", 55}, {7, "loc_pregunta7_mc_198", 50}, {9, "loc_pregunta9_mc_227", 59}, {10, "loc_pregunta10_mc_228", 35}, {11, "loc_pregunta11_mc_233", 30}, {13, "loc_pregunta13_mc_252", 40}},
       {{"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaBien_mc_155", "respuestaMal_mc_157"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}, {"respuestaMal_mc_157", "respuestaBien_mc_155"}}},
  };
  return movies;
}

}  // namespace quiztest
