// The plan point notation the per-kind drawers share.
#include "plan/plan.h"

#include "model/model.h"

// Bridges whole plan points and the scalar x/z geometry helpers, from two points to angle and
// distance, or from angle and length to a point.
float PlanAngle(PlanPoint from, PlanPoint to, float* distance)
{
    // Always gives the helper a real target, so callers needing only the angle may pass null.
    float d = 0.0f;
    float angle = DistanceAndAngle(from.x, from.z, to.x, to.z, &d);
    if (distance) *distance = d;
    return angle;
}

PlanPoint PlanPolar(PlanPoint p, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(angle, length, &dx, &dz);
    return { p.x + dx, p.z + dz };
}
