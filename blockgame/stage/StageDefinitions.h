#pragma once
// The definition files the block game writes into memory (":" files) before it loads them into
// its layers. File names arrive as full names (the folder, "/", the name); a double quote in a
// name is doubled so that it stays inside the quoted "$CGF" value.
#include <string>

// key = "value" with the value's quotes doubled ("$CGF", "$SEF").
std::string QuotedLine(const char* key, const std::string& name);

// ":BackCG.qan": the background, and with a second-game block picture that picture as 1.
void WriteBackCg(const std::string& background, const std::string& secondBlocks);
// ":BlockCG.qan": the block picture, a plain picture of the stage's size for the shaded copy
// and one of 10 x 5 cells cut into the 50 break pieces (pictures and animations 2-51).
void WriteBlockCg(const std::string& blocks, int stageWidth, int stageHeight, int cellWidth, int cellHeight);
// ":RacketCG.qan": the racket, its hit picture, and animation 1 showing the hit for 150 ms.
void WriteRacketCg(const std::string& racket, const std::string& hit);
// ":BallCG.qan": the ball and the penetrating ball.
void WriteBallCg(const std::string& ball, const std::string& penetrating);
// ":BallEffectCG.qan": the ball alone, for the hit particles.
void WriteBallEffectCg(const std::string& ball);
// ":MsgText.qst" with one message line.
void WriteMessageText(const std::string& line);
// ":SEffect.qse": seven "$SEF" lines; an empty name is a silent effect.
void WriteSoundEffects(const std::string (&files)[7]);
