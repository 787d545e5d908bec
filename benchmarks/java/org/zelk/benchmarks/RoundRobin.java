package org.zelk.benchmarks;

import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Times several ways of doing the same thing in turns: every round runs one batch of each way, each
 * round starting one way further on, so that the drift of the machine falls on all of them alike and
 * their ratios can be taken round by round.
 */
final class RoundRobin
{
    /** Runs {@code operations} operations and returns a result of them, so that none can be dropped. */
    interface Batch
    {
        int run(int operations);
    }

    /** Keeps the batches' results alive. */
    private static volatile int sink;

    private RoundRobin()
    {
    }

    /** Nanoseconds per operation of each way, one value per round, after the warm-up rounds. */
    static <K> Map<K, double[]> run(Map<K, Batch> ways, int operationsPerBatch, int warmUpRounds, int rounds)
    {
        Object[] keys = ways.keySet().toArray();
        Batch[] batches = ways.values().toArray(new Batch[0]);
        double[][] nanos = new double[keys.length][rounds];
        for (int round = -warmUpRounds; round < rounds; round++)
        {
            for (int turn = 0; turn < batches.length; turn++)
            {
                int way = Math.floorMod(round + turn, batches.length);
                long start = System.nanoTime();
                sink += batches[way].run(operationsPerBatch);
                long elapsed = System.nanoTime() - start;
                if (round >= 0)
                {
                    nanos[way][round] = (double) elapsed / operationsPerBatch;
                }
            }
        }
        Map<K, double[]> result = new LinkedHashMap<>();
        for (int way = 0; way < keys.length; way++)
        {
            @SuppressWarnings("unchecked")
            K key = (K) keys[way];
            result.put(key, nanos[way]);
        }
        return result;
    }

    /** The median and the extremes of a set of figures. */
    record Spread(double median, double min, double max)
    {
        static Spread of(double[] values)
        {
            double[] sorted = values.clone();
            Arrays.sort(sorted);
            int middle = sorted.length / 2;
            double median = sorted.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
            return new Spread(median, sorted[0], sorted[sorted.length - 1]);
        }

        /** The spread of the round-by-round ratios {@code numerators[i] / denominators[i]}. */
        static Spread ofRatios(double[] numerators, double[] denominators)
        {
            double[] ratios = new double[numerators.length];
            for (int round = 0; round < ratios.length; round++)
            {
                ratios[round] = numerators[round] / denominators[round];
            }
            return of(ratios);
        }

        /** The median, then the extremes in brackets, each in {@code numberFormat}. */
        String format(String numberFormat)
        {
            return String.format(numberFormat + " [" + numberFormat + ", " + numberFormat + "]", median, min, max);
        }
    }
}
