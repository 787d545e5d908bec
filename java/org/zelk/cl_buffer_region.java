package org.zelk;

/** The OpenCL buffer region structure: origin and size in bytes. */
public final class cl_buffer_region
{
    public long origin;
    public long size;

    public cl_buffer_region()
    {
    }
}
