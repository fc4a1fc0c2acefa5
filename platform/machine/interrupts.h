// Interrupt vectors 8 (timer, IRQ 0) and 9 (keyboard, IRQ 1) of the emulated PC.
#pragma once

using InterruptHandler = void (*)();

InterruptHandler GetInterruptVector(int vector);
void SetInterruptVector(int vector, InterruptHandler handler);
// Calls a handler as the CPU would on an interrupt (used to chain to a previous one).
void CallInterruptHandler(InterruptHandler handler);

// Holds interrupt delivery off until the matching EnableInterrupts; waits for a handler
// that is already running. Nests; safe to call from inside a handler.
void DisableInterrupts();
void EnableInterrupts();

// Called by every wait loop on memory that a handler changes, once per pass: lets the
// host rest until the next interrupt or input and delivers what is due (virtual time: at
// most 1 ms; real time: at most until the next frame start).
void IdleHint();
