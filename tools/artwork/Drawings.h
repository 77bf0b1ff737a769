// The cartoon drawings (100 × 100): the wrong-answer mouse and the nineteen
// rewards, and the two 9 × 9 log marks. Each draws on a window-green field.
#pragma once

#include <QPainter>

namespace artwork {

void drawMouse(QPainter& p);

void drawFlower(QPainter& p);
void drawTomato(QPainter& p);
void drawOrange(QPainter& p);
void drawApple(QPainter& p);
void drawPeach(QPainter& p);
void drawGrapes(QPainter& p);
void drawChestnut(QPainter& p);
void drawGirl(QPainter& p);
void drawRabbit(QPainter& p);
void drawBear(QPainter& p);
void drawGiraffe(QPainter& p);
void drawMushrooms(QPainter& p);
void drawCrab(QPainter& p);
void drawHorse(QPainter& p);
void drawCow(QPainter& p);
void drawLion(QPainter& p);
void drawChick(QPainter& p);
void drawMonkey(QPainter& p);
void drawBoy(QPainter& p);

void drawRedBall(QPainter& p);
void drawYellowGreenBall(QPainter& p);

}  // namespace artwork
