/*
 * Defines the motion sample's virtual destructor with the default body.
 */
#include "cmotionmeasurement.h"

CMotionMeasurement::~CMotionMeasurement() = default;
