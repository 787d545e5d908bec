package org.zelk.benchmarks;

/**
 * The per-call benchmark's calls of CLBlast made from Java without Quarvelin, by a library that
 * the class path may lack: each method makes {@code calls} calls and returns the last status.
 */
public interface ForeignCalls
{
    /** What a reader is told the figures are of. */
    String description();

    int sgemm(int calls);

    int saxpy(int calls);

    int zgemm(int calls);
}
