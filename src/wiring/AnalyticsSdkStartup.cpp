/*
 * Forwards each call to the initializer it was given; the completed flag lives there and is not
 * copied here.
 */
#include "wiring/AnalyticsSdkStartup.h"

#include "analytics/FirebaseInitializer.h"

void FirebaseSdkStartup::Initialize() { _initializer->Initialize(); }

bool FirebaseSdkStartup::InitializeCompleted() const { return _initializer->InitializeCompleted; }

void FirebaseSdkStartup::SetInitializeCompleted(bool completed) { _initializer->InitializeCompleted = completed; }
