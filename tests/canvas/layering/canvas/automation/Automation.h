/*
 * Declares AutomationValue, which the automation layer defines from the layers below it.
 */
#pragma once

int AutomationValue();
